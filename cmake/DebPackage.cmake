# `cpack -G DEB` (`make package`): a Debian package of the installed game. Its Depends are the
# packages of the shared libraries the game links, as dpkg-shlibdeps finds them, and what the
# game loads at run time without linking it: OpenGL and EGL (libepoxy opens them), FFmpeg's
# libraries (opened when a video plays) and the font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mechcity)
set(CPACK_PACKAGE_VENDOR "The Mech City developers")
set(CPACK_PACKAGE_CONTACT "The Mech City developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "robot action game in an open city")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A single-player 3D action game: a robot hero walks, flies, fights and turns into a flying\n\
car in an open city, over rescue, incident and battle levels.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
get_property(mechcity_loaded_debs GLOBAL PROPERTY MECHCITY_LOADED_LIBRARY_DEBS)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, ${mechcity_loaded_debs}, fonts-dejavu-core")
# The software renderer, for machines without a GPU driver of their own (and headless runs).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# What cpack runs to find the dependencies; setup.sh installs both (dpkg-dev, file).
find_program(MECHCITY_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(MECHCITY_FILE_PROGRAM file)
if(NOT MECHCITY_DPKG_SHLIBDEPS OR NOT MECHCITY_FILE_PROGRAM)
  message(STATUS "make package needs dpkg-shlibdeps and file: run scripts/setup.sh")
endif()
include(CPack)
