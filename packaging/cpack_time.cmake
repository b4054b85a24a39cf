# Read by cpack when it runs (CPACK_PROJECT_CONFIG_FILE, package.cmake). cpack dates every
# file and the archive members with SOURCE_DATE_EPOCH when it is set, and with the files'
# own times and the present moment when it is not: without it in the environment, the
# build's fixed time (reproducible.cmake) stands in.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_DATORA_SOURCE_DATE_EPOCH}")
endif()
