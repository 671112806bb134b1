# IBM Z: big-endian, long double is the 128-bit IEEE format.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(VORLUNE_TRIPLET s390x-linux-gnu)
set(VORLUNE_MULTIARCH s390x-linux-gnu)
set(VORLUNE_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
