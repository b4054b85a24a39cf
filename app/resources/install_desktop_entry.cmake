# Installs the desktop entry, run by `cmake --install` (resources.cmake sets the datora_*
# variables). Exec= starts `datora` from PATH where every session's PATH has it (/usr/bin,
# /usr/local/bin), and the installed binary by its full path under any other prefix, such as
# ~/.local, whose bin a desktop session's PATH often lacks. CMAKE_INSTALL_PREFIX is the prefix
# given at install time.
set(bin "${CMAKE_INSTALL_PREFIX}/${datora_bindir}/datora")
if(bin STREQUAL "/usr/bin/datora" OR bin STREQUAL "/usr/local/bin/datora")
  set(DATORA_EXEC datora)
elseif(bin MATCHES "^[A-Za-z0-9/._+-]+$")
  set(DATORA_EXEC "${bin}")
else()
  # A quoted argument, in which a desktop entry escapes " ` $ and \ with a
  # backslash; the value as a whole then escapes each backslash once more, and % is doubled.
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" quoted "${bin}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(DATORA_EXEC "\"${quoted}\"")
endif()
configure_file("${datora_desktop_in}" "${datora_desktop_out}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${datora_appdir}" TYPE FILE
     FILES "${datora_desktop_out}")
