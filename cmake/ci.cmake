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

# The peers (tools/peers): Tachyon and POV-Ray render each form of the scene
# that kolvane_peers writes, and each picture must have Kolvane's colour
# classes. Correctness only; tools/bench/peers.sh measures the times.
if(TARGET kolvane_peers)
  foreach(peer tachyon povray)
    kolvane_ci_check(peers.${peer} LABELS peers
                     COMMAND bash tools/peers/check.sh $<TARGET_FILE:kolvane_peers> ${peer})
  endforeach()
endif()

# Kolvane in the browser (web/, docs/web.md): the web preset's build; its
# unit and golden tests under node and the release zip (label web); the page
# in Chromium and Firefox (label browser), each case a test of the web build.
kolvane_ci_preset(web)
kolvane_ci_check(web.unit LABELS web NEEDS build.web
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset web -L "^(unit|web)$" -j ${KOLVANE_CI_BUILD_JOBS})
kolvane_ci_check(web.browser LABELS browser NEEDS build.web
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset web -L "^browser$" -j ${KOLVANE_CI_BUILD_JOBS})
# The benchmark's script still runs, at one run and one load: its figures
# are measured by hand (docs/web.md), never compared. It and the browser
# tests both run npm ci, which replaces node_modules/.
kolvane_ci_check(web.bench LABELS bench NEEDS build.web COMMAND bash web/bench/bench.sh 1 1)
set_tests_properties(web.browser web.bench PROPERTIES RESOURCE_LOCK node_modules)
