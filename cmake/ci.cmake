# SPDX-License-Identifier: MIT
# The whole test command as CTest tests of one build, the ci preset's: beside
# this build's unit, golden and window tests, every check that needs a build
# of another preset, a tool of its own or an X server. `ctest --preset ci -N`
# lists them all and each carries a label for its kind, so
# `ctest --preset ci -L lint` runs one kind; a failure names its test.

enable_testing()

# kolvane_ci_preset(<preset>): the test build.<preset> configures and builds
# the preset of that name in CMakePresets.json (in build/<preset>). It is the
# set-up of the fixture of the same name: a test that needs that build lists
# build.<preset> in NEEDS, and ctest then builds it first, also when a label
# filter leaves the build itself out.
function(kolvane_ci_preset preset)
  add_test(NAME build.${preset}
           COMMAND ${CMAKE_COMMAND} -D PRESET=${preset} -D JOBS=${KOLVANE_CI_BUILD_JOBS}
                   -P ${PROJECT_SOURCE_DIR}/cmake/ci/build-preset.cmake
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(build.${preset} PROPERTIES FIXTURES_SETUP build.${preset} LABELS build)
endfunction()

# kolvane_ci_check(<name> LABELS <label>... [NEEDS <fixture>...] COMMAND <word>...):
# a check run from the source folder.
function(kolvane_ci_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS;NEEDS;COMMAND")
  add_test(NAME ${name} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  if(arg_NEEDS)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${arg_NEEDS}")
  endif()
endfunction()

cmake_host_system_information(RESULT host_cores QUERY NUMBER_OF_LOGICAL_CORES)
set(KOLVANE_CI_BUILD_JOBS ${host_cores} CACHE STRING "Parallel jobs of each build a check makes")

# The release (cmake/dist): built from the source tarball, unpacked outside
# any git repository with DEBFULLNAME, DEBEMAIL and SOURCE_DATE_EPOCH unset,
# the Debian package and the tarball are the checkout's, byte for byte. It
# builds the checkout's package in build/package, as the package check does,
# so the two never run at once.
kolvane_ci_check(
  dist.tarball LABELS package dist
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D NAME=${KOLVANE_PACKAGE_NAME}-${PROJECT_VERSION}
          -D JOBS=${KOLVANE_CI_BUILD_JOBS} -P ${PROJECT_SOURCE_DIR}/cmake/dist/CheckTarball.cmake)
set_tests_properties(dist.tarball PROPERTIES RESOURCE_LOCK build/package)
# Two packings of one Windows build, two seconds apart and in two time zones,
# give the same zip. It builds build/windows, as the Windows check does.
kolvane_ci_check(
  dist.windows-zip LABELS windows dist
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D JOBS=${KOLVANE_CI_BUILD_JOBS}
          -P ${PROJECT_SOURCE_DIR}/cmake/dist/CheckZip.cmake)
set_tests_properties(dist.windows-zip PROPERTIES RESOURCE_LOCK build/windows)
