# SPDX-License-Identifier: MIT
# cmake -D PRESET=<test preset> [-D JOBS=<n>] -P expect-failures.cmake, from
# the source folder: runs the test preset, which selects tests that must
# fail on that build (the contracted control's rounding tests), and fails
# unless at least one test ran and every one of them failed. A build that
# does not compile never gets here: its build is the fixture.
if(NOT PRESET)
  message(FATAL_ERROR "expect-failures.cmake: set PRESET")
endif()
if(NOT JOBS)
  set(JOBS 2)
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --preset ${PRESET} -j ${JOBS}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "every test of ${PRESET} passed, but they must fail on this build")
endif()
if(NOT output MATCHES "\n0% tests passed, ([0-9]+) tests? failed out of ([0-9]+)"
   OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "some of the tests of ${PRESET} passed, or none ran; all of them must fail")
endif()
message(STATUS "all ${CMAKE_MATCH_1} tests of ${PRESET} failed, as they must")
