# SPDX-License-Identifier: MIT
# cpack runs this (CPACK_PRE_BUILD_SCRIPTS) once it has installed the
# package's files into its staging folder and before it packs them. cpack
# makes the folders above the installed files (usr/, usr/share/ ...) with the
# builder's umask, so under umask 077 they would be drwx------ in the package
# and the package would differ from one umask to the next. Here every folder
# becomes 0755 and every file 0644, or 0755 when its owner may run it, as
# Debian's policy asks.
set(folder_modes OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(file_modes OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(entry IN LISTS entries)
  if(IS_SYMLINK ${entry})
    continue()
  elseif(IS_DIRECTORY ${entry})
    file(CHMOD ${entry} PERMISSIONS ${folder_modes})
  else()
    execute_process(COMMAND test -x ${entry} RESULT_VARIABLE not_executable)
    if(not_executable EQUAL 0)
      file(CHMOD ${entry} PERMISSIONS ${folder_modes})
    else()
      file(CHMOD ${entry} PERMISSIONS ${file_modes})
    endif()
  endif()
endforeach()
