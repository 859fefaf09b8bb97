# SPDX-License-Identifier: MIT
# cmake -D PRESET=<name> [-D JOBS=<n>] [-D ARGS=<arg>;...] -P build-preset.cmake,
# from the source folder: configures (with the extra configure arguments ARGS,
# such as -DKOLVANE_WARNINGS_AS_ERRORS=ON) and builds one preset of
# CMakePresets.json.
if(NOT PRESET)
  message(FATAL_ERROR "build-preset.cmake: set PRESET")
endif()
if(NOT JOBS)
  set(JOBS 2)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} ${ARGS} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${PRESET} -j ${JOBS} COMMAND_ERROR_IS_FATAL ANY)
