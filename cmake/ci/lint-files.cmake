# SPDX-License-Identifier: MIT
# Sets LINT_FILES to the project's own C++ files (every *.cpp and *.h under
# the source folders, committed or not, so that files added later are
# checked without a change here) and LINT_DIRS to those folders, as absolute
# paths. Included by the lint scripts, run from the source folder.
set(LINT_DIRS math scene tracer app known tests bench tools web)
set(LINT_FILES "")
find_program(GIT git)
set(listed 1)
if(GIT)
  set(patterns "")
  foreach(dir IN LISTS LINT_DIRS)
    list(APPEND patterns "${dir}/*.cpp" "${dir}/*.h")
  endforeach()
  execute_process(COMMAND ${GIT} ls-files --cached --others --exclude-standard -- ${patterns}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_QUIET)
endif()
if(listed EQUAL 0)
  string(REPLACE "\n" ";" listing "${listing}")
  foreach(file IN LISTS listing)
    # A file deleted but not yet committed is still listed.
    if(file AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      list(APPEND LINT_FILES ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
  endforeach()
else()
  foreach(dir IN LISTS LINT_DIRS)
    file(GLOB_RECURSE found ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND LINT_FILES ${found})
  endforeach()
endif()
list(REMOVE_DUPLICATES LINT_FILES)
list(SORT LINT_FILES)
if(NOT LINT_FILES)
  message(FATAL_ERROR "found no C++ files under ${LINT_DIRS}")
endif()
