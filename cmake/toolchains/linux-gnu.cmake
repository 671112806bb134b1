# Shared part of the cross toolchains: Debian's cross compiler for
# VORLUNE_TRIPLET, and the target's own zlib, libpng, libdeflate and CLI11 taken from Debian's
# packages for that architecture, unpacked (not installed) into
# build/cross/deps-<triplet> by scripts/cross-check.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${VORLUNE_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VORLUNE_MULTIARCH})
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLUNE_EMULATOR})

get_filename_component(_vorlune_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH "${_vorlune_root}/build/cross/deps-${VORLUNE_MULTIARCH}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
