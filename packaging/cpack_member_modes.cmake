# Run by cpack on each .deb it has made (CPACK_POST_BUILD_SCRIPTS, package.cmake). cpack
# writes the mode of each ar member (debian-binary, control.tar.gz, data.tar.gz) as the
# builder's umask left its file: 0600 under umask 077, 0664 under 002. Every member's mode
# field becomes 0644, as dpkg-deb writes it, so that the package is the same byte for byte.
# The ar header of a member: name 16, date 12, owner 6, group 6, mode 8, size 10, "`\n".
set(mode_field "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_field}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${deb}" size)
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive")
  endif()
  set(header 8)
  while(header LESS size)
    file(READ "${deb}" fields OFFSET ${header} LIMIT 60)
    string(SUBSTRING "${fields}" 48 12 size_field)
    if(NOT size_field MATCHES "^([0-9]+) *`\n$")
      message(FATAL_ERROR "${deb}: no ar member header at ${header}")
    endif()
    set(member_size ${CMAKE_MATCH_1})
    math(EXPR mode_at "${header} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE "${mode_field}" COMMAND_ERROR_IS_FATAL ANY)
    # Members start at even offsets.
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE "${mode_field}")
