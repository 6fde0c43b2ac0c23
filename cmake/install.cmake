# The install, as a Linux game has one: cmake --install build --prefix P puts the program in P/bin,
# its assets in P/share/bramo (where it finds them from its own folder, ../share/bramo), the desktop
# entry and icons in P/share/applications and P/share/icons, and the README and the fonts' licence
# in P/share/doc/bramo. cpack -G DEB packs the same files for /usr.
install(TARGETS bramo RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION share/bramo
  PATTERN generated.stamp EXCLUDE PATTERN icons EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/icons/ DESTINATION share/icons)
install(FILES ${PROJECT_SOURCE_DIR}/assets/bramo.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/bramo)
install(FILES ${CMAKE_BINARY_DIR}/assets/fonts/copyright DESTINATION share/doc/bramo RENAME fonts-dejavu-copyright)

set(CPACK_PACKAGE_NAME bramo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Grand-strategy game engine, with a generated world to play")
set(CPACK_PACKAGE_DESCRIPTION "Reads the data folder of a moddable grand-strategy game and its mods, or plays a full-size world of its own generator, and runs a deterministic day-by-day simulation with saves, multiplayer over TCP, an OpenGL map and windows laid out from the game's GUI files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorvelin Engine developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are those of the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
