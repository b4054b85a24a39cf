# The package's settings, read by the package rules (app/resources/package.cmake) and by the
# changelog they install. Included from app/resources/resources.cmake.
#
# Who answers for the package, and the project's web page. The maintainer defaults to the
# DEBFULLNAME and DEBEMAIL of the environment, as Debian's own tools read them; without them
# it is a placeholder on the reserved example.org domain, which no real package should keep.
set(datora_maintainer_default "Datora developers <datora@example.org>")
if("$ENV{DEBEMAIL}" MATCHES "<.+@.+>")
  set(datora_maintainer_default "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
  set(datora_maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(DATORA_PACKAGE_MAINTAINER "${datora_maintainer_default}" CACHE STRING
  "The package's Maintainer: \"Name <address>\"")
set(DATORA_HOMEPAGE "" CACHE STRING "The package's Homepage (URL); none when empty")
if(DATORA_PACKAGE_MAINTAINER MATCHES "@example\\.org>?$")
  message(STATUS "Package maintainer is the placeholder ${DATORA_PACKAGE_MAINTAINER}; "
                 "set DATORA_PACKAGE_MAINTAINER (or DEBFULLNAME and DEBEMAIL) for a real one")
endif()
