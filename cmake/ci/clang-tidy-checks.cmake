# SPDX-License-Identifier: MIT
# cmake -P clang-tidy-checks.cmake, from the source folder: fails unless the
# installed clang-tidy runs exactly the checks that .clang-tidy names, one by
# one. A name that this clang-tidy does not know (misspelt, renamed or not yet
# there) would be dropped without a word, and the lint would quietly cover
# less on one Debian release than on another.
find_program(CLANG_TIDY clang-tidy REQUIRED)
file(STRINGS .clang-tidy lines)
set(named "")
set(inside OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^Checks:")
    set(inside ON)
  elseif(inside AND line MATCHES "^  +([a-z][a-z0-9.-]*),?$")
    list(APPEND named ${CMAKE_MATCH_1})
  elseif(inside AND NOT line MATCHES "^  +-\\*,$")
    set(inside OFF)
  endif()
endforeach()
list(LENGTH named named_count)
if(named_count EQUAL 0)
  message(FATAL_ERROR ".clang-tidy names no checks under Checks:")
endif()
# From the source folder, clang-tidy reads the .clang-tidy above.
execute_process(COMMAND ${CLANG_TIDY} --list-checks OUTPUT_VARIABLE listing
                RESULT_VARIABLE status COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n +[a-z][a-z0-9.-]*" enabled "${listing}")
list(TRANSFORM enabled STRIP)
set(unknown ${named})
list(REMOVE_ITEM unknown ${enabled})
set(extra ${enabled})
list(REMOVE_ITEM extra ${named})
execute_process(COMMAND ${CLANG_TIDY} --version OUTPUT_VARIABLE version)
string(REGEX MATCH "version [0-9.]+" version "${version}")
if(unknown)
  message(FATAL_ERROR "clang-tidy ${version} does not run these checks that .clang-tidy names: ${unknown}")
endif()
if(extra)
  message(FATAL_ERROR "clang-tidy ${version} runs checks that .clang-tidy does not name: ${extra}")
endif()
message(STATUS "clang-tidy ${version} runs the ${named_count} checks that .clang-tidy names")
