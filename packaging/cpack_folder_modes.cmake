# Run by cpack once the tree to package is staged (CPACK_PRE_BUILD_SCRIPTS, package.cmake).
# `cmake --install` creates the folders above the files it installs with the mode the
# builder's umask leaves (CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS is masked by it too),
# and dpkg creates missing folders with the modes the package gives them: rwx------ under
# umask 077 would keep other users out of the manual page and the icons. Every folder of the
# staged tree is rwxr-xr-x, as Debian's own packages have them.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
