# SPDX-License-Identifier: MIT
# cmake -D BUILD=<lint build> -P lint-coverage.cmake, from the source folder.
# The lint preset's build runs clang-tidy on every source it compiles; this
# lints the rest, the sources that no CMake target compiles (scripts build
# them by hand), with the project's standard and warnings and every project
# folder that holds headers, which is how the sources include one another.
# Headers are checked through the sources that include them.
include(${CMAKE_CURRENT_LIST_DIR}/lint-files.cmake)
if(NOT BUILD OR NOT EXISTS ${BUILD}/compile_commands.json)
  message(FATAL_ERROR "no ${BUILD}/compile_commands.json: build the lint preset first")
endif()
file(READ ${BUILD}/compile_commands.json database)
set(outside "")
set(include_dirs "")
foreach(file IN LISTS LINT_FILES)
  if(file MATCHES "\\.h$")
    get_filename_component(dir ${file} DIRECTORY)
    list(APPEND include_dirs -I${dir})
  else()
    string(FIND "${database}" "\"file\": \"${file}\"" at)
    if(at EQUAL -1)
      list(APPEND outside ${file})
    endif()
  endif()
endforeach()
if(NOT outside)
  message(STATUS "every source is compiled, and linted, by the lint preset's build")
  return()
endif()
list(REMOVE_DUPLICATES include_dirs)
find_program(CLANG_TIDY clang-tidy REQUIRED)
set(failed "")
foreach(file IN LISTS outside)
  message(STATUS "compiled by no CMake target, linted with plain flags: ${file}")
  # The files in a windows/ folder are compiled by MinGW-w64 only, against
  # its Windows headers.
  set(target "")
  if(file MATCHES "/windows/")
    set(target --target=x86_64-w64-mingw32)
  endif()
  # And those in web/ by emscripten only, against its system headers
  # (WebGL's GLES2, emscripten/).
  if(file MATCHES "/web/")
    find_program(EM_CONFIG em-config REQUIRED)
    execute_process(COMMAND ${EM_CONFIG} CACHE OUTPUT_VARIABLE emscripten_cache OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(target --target=wasm32-unknown-emscripten --sysroot=${emscripten_cache}/sysroot)
  endif()
  execute_process(COMMAND ${CLANG_TIDY} --quiet ${file} -- ${target}
                          -std=c++17 -ffp-contract=off -Wall -Wextra -Wpedantic ${include_dirs}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND failed ${file})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "clang-tidy reported findings in: ${failed}")
endif()
