# The libraries of the native programs: zlib and libpng for pictures,
# libdeflate for checksums, CLI11 for the tool.
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
# libdeflate: a CRC-32 three times as fast as zlib's, for the checksum of
# every map. Debian's package has neither a CMake package nor, for the
# foreign targets, a pkg-config that finds it: found by hand.
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY deflate REQUIRED)

# The libraries are linked shared, but from their archives into a program
# whose VORLUNE_STATIC property is on (vorlune-cli with VORLUNE_STATIC_CLI,
# to copy it onto machines without them): a choice per program.
set(linked_statically "$<BOOL:$<TARGET_PROPERTY:VORLUNE_STATIC>>")
if(VORLUNE_STATIC_CLI)
  find_library(ZLIB_ARCHIVE libz.a REQUIRED)
  find_library(PNG_ARCHIVE NAMES libpng16.a libpng.a REQUIRED)
  find_library(LIBDEFLATE_ARCHIVE libdeflate.a REQUIRED)
endif()
add_library(vorlune_png INTERFACE)
target_include_directories(vorlune_png SYSTEM INTERFACE ${PNG_INCLUDE_DIRS})
target_link_libraries(vorlune_png INTERFACE
  "$<IF:${linked_statically},${PNG_ARCHIVE};${ZLIB_ARCHIVE},PNG::PNG>")
add_library(vorlune_deflate INTERFACE)
target_include_directories(vorlune_deflate SYSTEM INTERFACE ${LIBDEFLATE_INCLUDE_DIR})
target_link_libraries(vorlune_deflate INTERFACE
  "$<IF:${linked_statically},${LIBDEFLATE_ARCHIVE},${LIBDEFLATE_LIBRARY}>")
find_package(CLI11 REQUIRED)
