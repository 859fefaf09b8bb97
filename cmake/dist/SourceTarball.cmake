# SPDX-License-Identifier: MIT
# Makes the source tarball, the same bytes from a git checkout and from the
# unpacked tarball itself, with or without git:
#
#   cmake -D SOURCE_DIR=<tree> -D NAME=kolvane-<version> -D OUTPUT=<file>.tar.gz
#         -P cmake/dist/SourceTarball.cmake
#
# Its files are the tree's, found by walking it, less what a build or a
# checkout adds: build*/ and out/ at the top, compile_commands.json there, and
# every .git and node_modules (the same as .gitignore, plus git's own and the
# browser tests' downloads). In a git checkout the walk must find exactly the
# files git knows (tracked, or new and not ignored), so that a pattern added
# to .gitignore but not here, or a tracked file under an excluded folder,
# cannot go unnoticed. The entries come in byte order of their names under one
# folder NAME/, owned by 0:0 without names, 0644 or 0755, dated midnight UTC
# of CHANGELOG.md's newest release (or SOURCE_DATE_EPOCH), in GNU tar's
# format, compressed by gzip without a name or time in its header.
foreach(variable SOURCE_DIR NAME OUTPUT)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "SourceTarball.cmake needs -D${variable}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../Changelog.cmake)
kolvane_release_epoch(${SOURCE_DIR}/CHANGELOG.md epoch)

find_program(KOLVANE_TAR NAMES tar gtar)
find_program(KOLVANE_GZIP gzip)
if(KOLVANE_TAR)
  execute_process(COMMAND ${KOLVANE_TAR} --version OUTPUT_VARIABLE tar_version ERROR_QUIET)
endif()
if(NOT tar_version MATCHES "GNU tar" OR NOT KOLVANE_GZIP)
  message(FATAL_ERROR " The source tarball needs GNU tar and gzip: install Debian's tar and gzip")
endif()

# The walk, one folder at a time, so that build/ and node_modules/ are never
# entered. Symbolic links are entries of their own, never followed.
set(files "")
set(folders ".")
while(folders)
  list(POP_FRONT folders folder)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*
       ${SOURCE_DIR}/${folder}/.*)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[.]/" "" entry "${entry}")
    get_filename_component(base "${entry}" NAME)
    if(base STREQUAL "." OR base STREQUAL ".." OR base STREQUAL ".git" OR base STREQUAL "node_modules")
      continue()
    endif()
    if(folder STREQUAL "." AND (base MATCHES "^build" OR base STREQUAL "out")
       AND IS_DIRECTORY ${SOURCE_DIR}/${entry})
      continue()
    endif()
    if(folder STREQUAL "." AND base STREQUAL "compile_commands.json")
      continue()
    endif()
    if(entry MATCHES "\n")
      message(FATAL_ERROR "SourceTarball.cmake: a file's name holds a line break: '${entry}'")
    endif()
    if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT IS_SYMLINK ${SOURCE_DIR}/${entry})
      list(APPEND folders "${entry}")
    else()
      list(APPEND files "${entry}")
    endif()
  endforeach()
endwhile()
list(SORT files)

find_program(KOLVANE_GIT git)
if(EXISTS ${SOURCE_DIR}/.git AND KOLVANE_GIT)
  execute_process(COMMAND ${KOLVANE_GIT} ls-files --cached --others --exclude-standard
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE known RESULT_VARIABLE status
                  COMMAND_ECHO NONE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "SourceTarball.cmake: git ls-files failed in ${SOURCE_DIR}")
  endif()
  string(REGEX REPLACE "\n$" "" known "${known}")
  string(REPLACE "\n" ";" known "${known}")
  list(SORT known)
  set(only_walk ${files})
  list(REMOVE_ITEM only_walk ${known})
  set(only_git ${known})
  list(REMOVE_ITEM only_git ${files})
  if(only_walk OR only_git)
    list(JOIN only_walk " " only_walk)
    list(JOIN only_git " " only_git)
    message(FATAL_ERROR "The source tarball's files are not git's: only in the tree's walk: "
                        "'${only_walk}'; only in git's list: '${only_git}'. Commit, remove or ignore "
                        "them, and keep cmake/dist/SourceTarball.cmake's exclusions and .gitignore alike")
  endif()
endif()

list(JOIN files "\n" names)
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
set(list_file ${OUTPUT}.files)
file(WRITE ${list_file} "${names}\n")
execute_process(
  COMMAND ${KOLVANE_TAR} --create --file=- --format=gnu --no-recursion --verbatim-files-from
          --files-from=${list_file} --sort=name --owner=0 --group=0 --numeric-owner
          --mtime=@${epoch} --mode=u=rwX,go=rX --transform=s,^,${NAME}/,S
  COMMAND ${KOLVANE_GZIP} -9 -n
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_FILE ${OUTPUT}.part
  RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "SourceTarball.cmake: tar or gzip failed (${statuses})")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
file(REMOVE ${list_file})
list(LENGTH files count)
message(STATUS "${OUTPUT}: ${count} files")
