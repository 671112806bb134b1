# Two Debian packages by `cpack` (scripts/package.sh): vorlune-cli, the tool
# alone (no Qt), and vorlune, the window and the Atlas. Every install rule
# names its component: cli or gui.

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
set(CPACK_COMPONENTS_ALL cli)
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

include(CPack)
