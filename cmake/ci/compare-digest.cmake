# SPDX-License-Identifier: MIT
# cmake -D BUILD=<build folder> -D KNOWN=<digest tool printing the known figures> -D EXPECT=exact|control
#       [-D ROW=<table row>] -P compare-digest.cmake
#
# Runs the digest tool of one build the way ctest runs its tests (through
# the emulator that <build>/digest-command names) and compares its report
# with the known table. The builds are compared with one another by what
# they render, not trusted on their own assertions alone.
#  - exact: the report must equal the table line for line; for a native
#    build the digest of the raw rows (--raw) is also computed here, by
#    CMake's own SHA-256, and must equal the tool's.
#  - control, a build without the exact floating-point flags: its rays
#    digest must differ from the known one, which shows that the comparison
#    catches such arithmetic. Its picture is reported, not required.
foreach(var BUILD KNOWN EXPECT)
  if(NOT ${var})
    message(FATAL_ERROR "compare-digest.cmake: set ${var}")
  endif()
endforeach()

file(STRINGS ${BUILD}/digest-command command)
if(NOT command)
  message(FATAL_ERROR "no digest command in ${BUILD}/digest-command")
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE report RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the digest tool of ${BUILD} failed (${status}): ${report}")
endif()
file(WRITE ${BUILD}/digest-report.txt "${report}")

# The known figures, as this machine's own build of the digest tool prints
# them from known/known_figures.h.
execute_process(COMMAND ${KNOWN} --known OUTPUT_VARIABLE known RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${KNOWN} --known failed (${status})")
endif()

function(field text name out)
  if("\n${text}" MATCHES "\n${name} ([0-9a-f]+)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
field("${known}" picture known_picture)
field("${known}" rays known_rays)
string(LENGTH "${known_picture}" picture_length)
string(LENGTH "${known_rays}" rays_length)
if(NOT picture_length EQUAL 64 OR NOT rays_length EQUAL 64)
  message(FATAL_ERROR "${KNOWN} lacks a digest")
endif()
field("${report}" picture picture)
field("${report}" rays rays)
message(STATUS "${BUILD}:\n${report}")
if(ROW)
  string(SUBSTRING "${picture}" 0 8 picture_short)
  string(SUBSTRING "${rays}" 0 8 rays_short)
  message(STATUS "table row: | ${ROW} | `${picture_short}…` | `${rays_short}…` |")
endif()

if(EXPECT STREQUAL "control")
  if(rays STREQUAL known_rays OR NOT rays)
    message(FATAL_ERROR "${BUILD}, built without the exact floating-point flags, gave the "
                        "known rays (or none): the comparison no longer shows that such arithmetic is caught")
  endif()
  if(picture STREQUAL known_picture)
    message(STATUS "control: the rays differ, as they must; the picture happens to survive")
  else()
    message(STATUS "control: the rays differ, as they must, and so does the picture")
  endif()
  return()
elseif(NOT EXPECT STREQUAL "exact")
  message(FATAL_ERROR "compare-digest.cmake: EXPECT is exact or control, not ${EXPECT}")
endif()

if(NOT report STREQUAL known)
  message(FATAL_ERROR "the figures of ${BUILD} differ from the known ones:\nknown:\n${known}\nthis build:\n${report}")
endif()
list(LENGTH command words)
if(words EQUAL 1)
  execute_process(COMMAND ${command} --raw OUTPUT_FILE ${BUILD}/digest-raw.bin RESULT_VARIABLE status)
  file(SIZE ${BUILD}/digest-raw.bin raw_size)
  if(NOT status EQUAL 0 OR NOT raw_size EQUAL 235200)
    message(FATAL_ERROR "the digest tool's --raw failed (${status}) or wrote ${raw_size} bytes, not 235200")
  endif()
  file(SHA256 ${BUILD}/digest-raw.bin raw_digest)
  if(NOT raw_digest STREQUAL picture)
    message(FATAL_ERROR "CMake's SHA-256 of the raw rows is ${raw_digest}, the report says ${picture}")
  endif()
endif()
message(STATUS "exact: the figures equal the known ones")
