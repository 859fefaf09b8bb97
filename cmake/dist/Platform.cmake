# SPDX-License-Identifier: MIT
# One platform of the release (cmake/dist/Dist.cmake):
#
#   cmake -D SOURCE_DIR=<tree> -D PRESET=<preset> -DARTEFACTS=<file>[,<file>...]
#         -D DIST_DIR=<folder> -P cmake/dist/Platform.cmake
#
# runs that preset's workflow in the tree, configured afresh so that no
# setting left in its cache can change what it makes, and copies each
# artefact from build/<preset> into DIST_DIR. The workflow's builds take
# CMAKE_BUILD_PARALLEL_LEVEL's jobs, and every core when it is not set.
foreach(variable SOURCE_DIR PRESET ARTEFACTS DIST_DIR)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "Platform.cmake needs -D${variable}=...")
  endif()
endforeach()
string(REPLACE "," ";" ARTEFACTS "${ARTEFACTS}")

set(build_dir ${SOURCE_DIR}/build/${PRESET})
# An artefact left by an earlier run must not pass for this run's.
foreach(artefact IN LISTS ARTEFACTS)
  file(REMOVE ${build_dir}/${artefact} ${DIST_DIR}/${artefact})
endforeach()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
set(environment "")
foreach(variable CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL)
  if(NOT DEFINED ENV{${variable}})
    list(APPEND environment ${variable}=${cores})
  endif()
endforeach()
# The make that runs this step would hand its job server to the workflow's
# own make, which cannot use it outside a recursive make rule.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL ${environment}
          ${CMAKE_COMMAND} --workflow --preset ${PRESET} --fresh
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The ${PRESET} workflow failed (${status}); its output is above")
endif()

file(MAKE_DIRECTORY ${DIST_DIR})
foreach(artefact IN LISTS ARTEFACTS)
  if(NOT EXISTS ${build_dir}/${artefact})
    message(FATAL_ERROR "The ${PRESET} workflow made no build/${PRESET}/${artefact}")
  endif()
  file(COPY_FILE ${build_dir}/${artefact} ${DIST_DIR}/${artefact} ONLY_IF_DIFFERENT)
endforeach()
