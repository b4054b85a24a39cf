# A package that does not depend on who built it, where, when or with which umask: the same
# source gives the same .deb byte for byte. Included from the top CMakeLists.txt before any
# target; the package rules (app/resources/package.cmake) read DATORA_SOURCE_DATE_EPOCH.

# The time every dated thing in the build and the package takes: SOURCE_DATE_EPOCH of the
# environment when it is set, as reproducible builds agree, otherwise the date of the newest
# entry of packaging/changelog, which is what Debian's tooling takes it from.
function(datora_changelog_epoch changelog out_var)
  file(STRINGS "${changelog}" trailers REGEX "^ -- .*  [A-Z][a-z][a-z], ")
  list(GET trailers 0 newest)
  set(date_re "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
  if(NOT newest MATCHES "${date_re}")
    message(FATAL_ERROR "${changelog}: no date in the newest entry's trailer: ${newest}")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(sign ${CMAKE_MATCH_7})
  math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  math(EXPR offset "${sign}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${CMAKE_MATCH_2}" month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: unknown month ${CMAKE_MATCH_2} in: ${newest}")
  endif()
  # Days since 1970-01-01 of a proleptic Gregorian date, counting years from March so that
  # the leap day comes last (the date is after 1970, so every quotient is of positives).
  math(EXPR month "${month} + 1")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR yoe "${year} - ${era} * 400")
  math(EXPR doy "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400 + ${seconds} - (${offset})")
  set(${out_var} ${epoch} PARENT_SCOPE)
endfunction()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: $ENV{SOURCE_DATE_EPOCH}")
  endif()
  set(DATORA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  datora_changelog_epoch("${PROJECT_SOURCE_DIR}/packaging/changelog" DATORA_SOURCE_DATE_EPOCH)
endif()
# No path of the machine in the program: the debug information, whose hash is the build ID
# that stays in the stripped binary, and __FILE__ name the source folder "." and the build
# folder "build". The build folder's map comes last, so that it wins for a build folder
# inside the source tree. Not in Debug builds, whose debugger should find the sources where
# they are.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(datora_map_paths_default OFF)
else()
  set(datora_map_paths_default ON)
endif()
option(DATORA_MAP_PATHS "Name the source and build folders by fixed names in the binary"
       ${datora_map_paths_default})
if(DATORA_MAP_PATHS)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
# moc's output includes each header by its path from the source root (an include directory
# of every target), not by a relative path that depends on where the build folder is.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
