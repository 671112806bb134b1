# Four Debian packages by `cpack` (scripts/package.sh): vorlune-cli, the
# tool alone (no Qt); vorlune, the window and the Atlas; libvorlune1, the
# shared library; libvorlune-dev, its headers, static archive, CMake package
# and pkg-config file. Every install rule names its component: cli, gui, lib
# or dev.

# A package's copyright and changelog, where Debian keeps them.
function(vorlune_package_docs component package)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/${package})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc} COMPONENT ${component})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc} COMPONENT ${component})
endfunction()

# Compressed as Debian wants it: the most, and no time stamp.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(vorlune_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
# Whatever builds a program builds what its installation needs.
add_dependencies(vorlune-cli vorlune_changelog)

vorlune_package_docs(cli vorlune-cli)
vorlune_package_docs(lib libvorlune1)
vorlune_package_docs(dev libvorlune-dev)
add_dependencies(vorlune_shared vorlune_changelog)
if(VORLUNE_GUI)
  vorlune_package_docs(gui vorlune)
  add_dependencies(vorlune vorlune_changelog)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlune)
set(CPACK_PACKAGE_VENDOR "The Vorlune developers")
set(CPACK_PACKAGE_CONTACT "The Vorlune developers <vorlune@users.noreply.github.com>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_COMPONENTS_ALL cli lib dev)
if(VORLUNE_GUI)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()

set(CPACK_DEBIAN_CLI_PACKAGE_NAME vorlune-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_CLI_DESCRIPTION
"maps of fictional worlds from 32-bit seeds, on the command line
Vorlune makes a world map from every signed 32-bit seed: a 96 x 64 grid of
sea, plain, forest, mountain, ice and desert, the same on every machine.
.
vorlune-cli writes the maps as BMP, PNG or PPM pictures (byte for byte the
window's), prints their terrain counts and shape measures, and searches all
2^32 seeds for worlds that pass filters or look like a sketch, on every core
and in shards over many machines, with checkpoints to resume.")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME vorlune)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS vorlune-cli)
set(CPACK_COMPONENT_GUI_DESCRIPTION
"maps of fictional worlds from 32-bit seeds, in a window
Vorlune makes a world map from every signed 32-bit seed: a 96 x 64 grid of
sea, plain, forest, mountain, ice and desert, the same on every machine.
.
This package holds the two windows: vorlune shows the world of one page
(seed), steps through them and saves the picture as a BMP file; the Atlas
(vorlune-atlas) browses the worlds by the thousand on a wall of thumbnails,
searches them by terrain, shape and region, and finds the worlds nearest to
a sketch.")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libvorlune1)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
# Its symbols (packaging/libvorlune1.symbols, every function of vorlune.h
# since 1.0.0) and ldconfig run when it comes and goes.
file(WRITE ${PROJECT_BINARY_DIR}/packaging/triggers "activate-noawait ldconfig\n")
configure_file(${PROJECT_SOURCE_DIR}/packaging/libvorlune1.symbols
               ${PROJECT_BINARY_DIR}/packaging/symbols COPYONLY)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/packaging/symbols ${PROJECT_BINARY_DIR}/packaging/triggers)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # for the packages with a library: libvorlune1
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_LIB_DESCRIPTION
"maps of fictional worlds from 32-bit seeds, as a C library
Vorlune makes a world map from every signed 32-bit seed: a 96 x 64 grid of
sea, plain, forest, mountain, ice and desert, the same on every machine.
.
This package holds libvorlune, a small stable C API: worlds, their height
and aridity fields, stats, pictures, searches, rarity and exported files
for other programs.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvorlune-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "libvorlune1 (= ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0), libdeflate-dev, libpng-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION
"maps of fictional worlds from 32-bit seeds, as a C library (development)
Vorlune makes a world map from every signed 32-bit seed: a 96 x 64 grid of
sea, plain, forest, mountain, ice and desert, the same on every machine.
.
This package holds what a program that uses libvorlune is built with: the
C header vorlune/vorlune.h, the C++ header vorlune/vorlune.hpp, the static
archive, a CMake package (find_package(Vorlune)) and a pkg-config file.")

include(CPack)
