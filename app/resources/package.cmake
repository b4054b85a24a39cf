# A Debian package of the installed tree: `cpack -G DEB` in the build directory. Included
# from the top-level CMakeLists.txt, after the project's install rules are defined.

# DATORA_PACKAGE_MAINTAINER and DATORA_HOMEPAGE: packaging/settings.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME datora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Datora developers")
set(CPACK_PACKAGE_CONTACT "${DATORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small month calendar for the desktop")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DATORA_PACKAGE_MAINTAINER}")
if(NOT DATORA_HOMEPAGE STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DATORA_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the synopsis; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orlen's Datora shows one month at a time in a seven-column grid under a row of
weekday names. Buttons step the month and the year, a day is chosen with the
mouse or the arrow keys, and the window caption shows the selected date in the
long date format of the system's locale.")
# Depends: the libraries the binary links (dpkg-shlibdeps), and the fonts the layouts'
# faces resolve to, without which the hint's serif text does not fit its label
# (DATORA_FONT_PACKAGES, resources.cmake).
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${DATORA_FONT_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland plugin is packaged apart from Qt's base; without it a Wayland session with no
# XWayland cannot show the program. Qt's own translations give the error box's button in the
# user's language. The packaged fonts have no Chinese or Japanese: Noto CJK draws the windows
# in those languages, and fits them (another font that covers the scripts will do).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The same package whoever builds it, wherever and whenever (reproducible.cmake): the
# build's fixed time on every entry, folders rwxr-xr-x and the archive's members rw-r--r--
# whatever the builder's umask.
set(CPACK_DATORA_SOURCE_DATE_EPOCH ${DATORA_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_time.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/cpack_folder_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/cpack_member_modes.cmake)

include(CPack)
