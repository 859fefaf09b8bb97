# SPDX-License-Identifier: MIT
# cpack's External generator runs this (cmake/dist/ReproducibleZip.cmake) once
# it has installed a platform's download, such as the Windows build,
# into its staging folder, CPACK_TEMPORARY_DIRECTORY. It makes
# <CPACK_PACKAGE_FILE_NAME>.zip, one folder of that name, the same bytes from
# every build of one source tree:
#  - the entries in byte order of their names, and no entries for folders;
#  - every file read-write for its owner and readable by all (0644), whatever
#    the builder's umask;
#  - every time stamp midnight UTC of the release's date (CHANGELOG.md's newest
#    entry) or SOURCE_DATE_EPOCH; zip's DOS time stamps are local time, so zip
#    runs in UTC;
#  - no extra fields (zip -X): they would carry the builder's uid and gid.
include(${CPACK_KOLVANE_CHANGELOG_MODULE})
kolvane_release_epoch(${CPACK_KOLVANE_CHANGELOG} epoch)

set(folder ${CPACK_PACKAGE_FILE_NAME})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/zip)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/${folder})
file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
     ${CPACK_TEMPORARY_DIRECTORY}/*)
if(NOT staged_files)
  message(FATAL_ERROR "Zip.cmake: cpack installed nothing into ${CPACK_TEMPORARY_DIRECTORY}")
endif()
list(SORT staged_files)
set(names "")
foreach(file IN LISTS staged_files)
  get_filename_component(parent ${work}/${folder}/${file} DIRECTORY)
  file(COPY ${CPACK_TEMPORARY_DIRECTORY}/${file} DESTINATION ${parent}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  string(APPEND names "${folder}/${file}\n")
endforeach()
file(WRITE ${work}/names "${names}")
execute_process(COMMAND touch --no-dereference --date=@${epoch} ${staged_files}
                WORKING_DIRECTORY ${work}/${folder} COMMAND_ERROR_IS_FATAL ANY)

set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${folder}.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${CPACK_KOLVANE_ZIP} -X -D -9 -q ${zip} -@
                WORKING_DIRECTORY ${work} INPUT_FILE ${work}/names COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip})
