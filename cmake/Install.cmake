# Where an installed Quillon puts its files (GNU layout), and the Debian package CPack builds.
# The programs find their assets as ../share/quillon from their own folder, so any prefix works.

# The browser build has none of these programs: it ships as a web page.
if(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
  return()
endif()

include(GNUInstallDirs)

# A build folder is not installed: its programs read the source tree's assets, named by this
# marker (read at run time, so nothing of the build machine is compiled into a binary).
file(WRITE ${PROJECT_BINARY_DIR}/quillon-assets.path "${PROJECT_SOURCE_DIR}/assets\n")

install(TARGETS quillon quillon-tool quillon-author RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.quillon.game.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.quillon.game.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# One icon set for every build: the browser build's crate on its target.
foreach(size 192 512)
  install(FILES ${PROJECT_SOURCE_DIR}/web/icons/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillon.png)
endforeach()

set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "Quillon developers")
set(CPACK_PACKAGE_CONTACT "Quillon developers <dev@quillon.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D box-pushing puzzle game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quillon)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's sound mixer is loaded when the sound opens, not linked, so the linked libraries
# the package's dependencies are read from do not name it.
if(QUILLON_WINDOW)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Push every crate onto a target in a 3D warehouse.\n Hundreds of levels, proved hints, undo and move records; also the\n level tools (quillon-tool) and the level generator (quillon-author).")
include(CPack)
