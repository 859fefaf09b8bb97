# SPDX-License-Identifier: MIT
# cmake -D NM=<nm> -D OBJECTS=<object;...> -P own-symbols.cmake
#
# The objects compiled for AVX2 or AVX-512 (app/render_wide.cpp, once for
# each) must define no weak symbol: the
# linker keeps one copy of each weak (inline or template) function, and if
# it kept the copy compiled for AVX2, the baseline's code would run AVX2
# instructions (a crash on a processor without them); if it kept the
# baseline's, the wide path would run at the baseline's speed. Their code is
# instances over lane types of their own, which have internal linkage.
set(weak "")
set(checked 0)
foreach(object IN LISTS OBJECTS)
  if(NOT object MATCHES "render_avx(2|512)")
    continue()
  endif()
  execute_process(COMMAND ${NM} --defined-only -C ${object} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]* [WVu] [^\n]*" found "${symbols}")
  list(APPEND weak ${found})
  math(EXPR checked "${checked} + 1")
endforeach()
if(NOT checked EQUAL 2)
  message(FATAL_ERROR "expected the AVX2 and AVX-512 objects among: ${OBJECTS}")
endif()
if(weak)
  list(JOIN weak "\n" lines)
  message(FATAL_ERROR "weak symbols in the wide paths' objects:\n${lines}")
endif()
message(STATUS "the AVX2 and AVX-512 objects define no weak symbol")
