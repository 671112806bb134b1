# 64-bit Arm: little-endian, long double is the 128-bit IEEE format.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VORLUNE_TRIPLET aarch64-linux-gnu)
set(VORLUNE_MULTIARCH aarch64-linux-gnu)
set(VORLUNE_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
