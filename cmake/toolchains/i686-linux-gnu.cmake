# 32-bit x86: floating point on the x87 unit, 32-bit pointers and longs.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VORLUNE_TRIPLET i686-linux-gnu)
set(VORLUNE_MULTIARCH i386-linux-gnu)
set(VORLUNE_EMULATOR qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
