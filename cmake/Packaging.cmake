# The Debian package (cpack -G DEB in the build folder, or scripts/package): the install rules of
# the whole project under /usr, no maintainer scripts, dependencies found by dpkg-shlibdeps.
# Windows: a zip of the deployed programs instead (cmake/Packaging_win.cmake).
if(CONFIGUTIL_PLATFORM STREQUAL "win")
  include(${CMAKE_CURRENT_LIST_DIR}/Packaging_win.cmake)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME configutil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Квирела")
set(CPACK_PACKAGE_CONTACT "Configuration Utility maintainers <configutil@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop utility that reads the description, bus address, counters and door status of a\n"
    "passenger-counting sensor on RS-232 or RS-485, sets its address, debounce delay, counting\n"
    "mode and sensitivity, and shows the counters live. With counterctl, the same from the\n"
    "command line for scripts and bus scans, and countersim, a simulated device on a\n"
    "pseudo-terminal for training and demonstrations.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's SQL drivers are plugins, which dpkg-shlibdeps cannot see: the commissioning records' local
# file needs the SQLite one; a records server needs the PostgreSQL one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/")

include(CPack)
