# SPDX-License-Identifier: MIT
# cmake -P clang-format.cmake, from the source folder: fails on any file
# that differs from .clang-format.
include(${CMAKE_CURRENT_LIST_DIR}/lint-files.cmake)
find_program(CLANG_FORMAT clang-format REQUIRED)
list(LENGTH LINT_FILES count)
message(STATUS "clang-format on ${count} files")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${LINT_FILES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the files above differ from .clang-format; run: clang-format -i <file>")
endif()
