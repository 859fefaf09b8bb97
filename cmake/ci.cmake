# SPDX-License-Identifier: MIT
# The whole test command as CTest tests of one build, the ci preset's: beside
# this build's unit, golden and window tests, every check that needs a build
# of another preset, a tool of its own or an X server. `ctest --preset ci -N`
# lists them all and each carries a label for its kind, so
# `ctest --preset ci -L lint` runs one kind; a failure names its test.

enable_testing()
include(${CMAKE_CURRENT_LIST_DIR}/TestState.cmake)

# kolvane_ci_preset(<preset>): the test build.<preset> configures and builds
# the preset of that name in CMakePresets.json (in build/<preset>). It is the
# set-up of the fixture of the same name: a test that needs that build lists
# build.<preset> in NEEDS, and ctest then builds it first, also when a label
# filter leaves the build itself out.
#
# Extra words after the name are configure arguments, for a check that wants
# that preset stricter than a developer's (-DKOLVANE_WARNINGS_AS_ERRORS=ON).
# Each build runs KOLVANE_CI_BUILD_JOBS compilers; CTest counts it as one of
# its jobs, since configuring and linking use one core.
function(kolvane_ci_preset preset)
  list(JOIN ARGN "$<SEMICOLON>" configure_args)
  add_test(NAME build.${preset}
           COMMAND ${CMAKE_COMMAND} -D PRESET=${preset} -D JOBS=${KOLVANE_CI_BUILD_JOBS}
                   "-DARGS=${configure_args}"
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

# Modest, because CTest runs many builds and checks at once.
set(KOLVANE_CI_BUILD_JOBS 2 CACHE STRING "Parallel jobs of each build a check makes")

# ---------------------------------------------------------------------------
# The checks: exactness matrix, lint, sanitizers, memcheck, instruction budget,
# packages and Windows (docs/testing.md describes each).

# How many jobs a check's own ctest or build starts; it reserves as many of
# CTest's (PROCESSORS), so that `ctest -j N` keeps to about N processes.
set(KOLVANE_CI_TEST_JOBS 2 CACHE STRING "Parallel jobs of each ctest or script a check runs")
# The render pass of the -O2 build (the instructions preset) may execute at
# most this many instructions, counted by callgrind. On a processor with AVX2
# it takes the AVX2 path (callgrind runs no AVX-512, so never that path),
# elsewhere the baseline's. What the two paths count now, dated:
# docs/performance.md#instruction-budget.
file(READ /proc/cpuinfo instruction_budget_cpuinfo)
if(instruction_budget_cpuinfo MATCHES "[ \t]avx2[ \t\n]")
  set(KOLVANE_INSTRUCTION_BUDGET 72000000)
else()
  set(KOLVANE_INSTRUCTION_BUDGET 171000000)
endif()

# kolvane_ci_jobs(<test>...): the tests run KOLVANE_CI_TEST_JOBS jobs each.
function(kolvane_ci_jobs)
  set_tests_properties(${ARGN} PROPERTIES PROCESSORS ${KOLVANE_CI_TEST_JOBS}
                       ENVIRONMENT "KOLVANE_JOBS=${KOLVANE_CI_TEST_JOBS};CMAKE_BUILD_PARALLEL_LEVEL=${KOLVANE_CI_TEST_JOBS};CTEST_PARALLEL_LEVEL=${KOLVANE_CI_TEST_JOBS}")
endfunction()

# -- Exactness: every row of the matrix is a configure, build and test preset
# of cmake/presets/exactness.json, whose "vendor" entry says what to expect:
# "exact" rows must give the known figures and pass their unit tests;
# "control" rows (KOLVANE_EXACT_FP=OFF) must give other rays, and where
# "unitTests" is "fail" their selected tests must all fail. Each row is the
# fixture build.<preset> and the tests exactness.<row>.unit and .digest.
set(exactness_presets ${PROJECT_SOURCE_DIR}/cmake/presets/exactness.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${exactness_presets})
file(READ ${exactness_presets} exactness_json)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE host_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
file(READ /proc/cpuinfo cpuinfo)
# Under qemu a render takes seconds (half a minute on armel): these rows'
# tests start first.
set(slow_exactness_rows armel mips64el mipsel ppc64el s390x)

string(JSON preset_count LENGTH "${exactness_json}" configurePresets)
math(EXPR last "${preset_count} - 1")
foreach(index RANGE ${last})
  string(JSON preset GET "${exactness_json}" configurePresets ${index} name)
  string(JSON kolvane ERROR_VARIABLE no_vendor GET "${exactness_json}" configurePresets ${index} vendor kolvane)
  if(no_vendor)
    continue() # a hidden base
  endif()
  string(JSON expect GET "${kolvane}" expect)
  string(JSON row GET "${kolvane}" row)
  string(JSON unit_tests ERROR_VARIABLE none GET "${kolvane}" unitTests)
  string(JSON architecture ERROR_VARIABLE none GET "${kolvane}" architecture)
  string(JSON cpu ERROR_VARIABLE none GET "${kolvane}" cpu)
  string(JSON toolchain ERROR_VARIABLE none GET "${exactness_json}" configurePresets ${index} toolchainFile)
  # The native rows are this machine's builds of its own architecture.
  if(architecture AND architecture STREQUAL host_architecture)
    continue()
  endif()
  # Contracting needs a CPU with fused multiply-add.
  if(cpu AND NOT cpuinfo MATCHES "[ \t]${cpu}[ \t\n]")
    continue()
  endif()
  string(REGEX REPLACE "^exactness-" "exactness." name ${preset})
  kolvane_ci_preset(${preset})
  set_tests_properties(build.${preset} PROPERTIES LABELS "build;exactness")
  if(unit_tests STREQUAL "fail")
    kolvane_ci_check(${name}.unit LABELS exactness NEEDS build.${preset}
                     COMMAND ${CMAKE_COMMAND} -D PRESET=${preset} -D JOBS=${KOLVANE_CI_TEST_JOBS}
                             -P ${PROJECT_SOURCE_DIR}/cmake/ci/expect-failures.cmake)
    kolvane_ci_jobs(${name}.unit)
  elseif(NOT unit_tests STREQUAL "none")
    kolvane_ci_check(${name}.unit LABELS exactness NEEDS build.${preset}
                     COMMAND ${CMAKE_CTEST_COMMAND} --preset ${preset} -j ${KOLVANE_CI_TEST_JOBS})
    kolvane_ci_jobs(${name}.unit)
    if(architecture IN_LIST slow_exactness_rows)
      set_tests_properties(${name}.unit PROPERTIES COST 1000)
    endif()
  endif()
  kolvane_ci_check(${name}.digest LABELS exactness NEEDS build.${preset}
                   COMMAND ${CMAKE_COMMAND} -D BUILD=${PROJECT_SOURCE_DIR}/build/${preset}
                           -D KNOWN=$<TARGET_FILE:kolvane_digest> -D EXPECT=${expect} "-DROW=${row}"
                           -P ${PROJECT_SOURCE_DIR}/cmake/ci/compare-digest.cmake)
  # A cross-built row, exact or control, runs under qemu-user: label qemu,
  # so that a quicker run can leave them out (ctest -LE qemu).
  if(toolchain)
    foreach(test build.${preset} ${name}.unit ${name}.digest)
      if(TEST ${test})
        set_property(TEST ${test} APPEND PROPERTY LABELS qemu)
      endif()
    endforeach()
  endif()
  if(architecture IN_LIST slow_exactness_rows)
    set_tests_properties(${name}.digest PROPERTIES COST 500)
  endif()
endforeach()
# The release row is this build: Release, the release preset's flags, whose
# unit tests are among this build's own.
kolvane_ci_check(exactness.release.digest LABELS exactness
                 COMMAND ${CMAKE_COMMAND} -D BUILD=${CMAKE_BINARY_DIR} -D KNOWN=$<TARGET_FILE:kolvane_digest>
                         -D EXPECT=exact "-DROW=amd64 | g++ | -O3 (Release, the release and ci presets)"
                         -P ${PROJECT_SOURCE_DIR}/cmake/ci/compare-digest.cmake)

# -- Lint: the lint preset compiles every target with clang-tidy
# (CMAKE_CXX_CLANG_TIDY, .clang-tidy's WarningsAsErrors), so a finding fails
# its build; every C++ file must be in its compile commands, and every file
# must be formatted as .clang-format says.
kolvane_ci_check(lint.clang-tidy LABELS lint
                 COMMAND ${CMAKE_COMMAND} -D PRESET=lint -D JOBS=${KOLVANE_CI_BUILD_JOBS}
                         -P ${PROJECT_SOURCE_DIR}/cmake/ci/build-preset.cmake)
set_tests_properties(lint.clang-tidy PROPERTIES FIXTURES_SETUP build.lint COST 800)
kolvane_ci_check(lint.outside-cmake LABELS lint NEEDS build.lint
                 COMMAND ${CMAKE_COMMAND} -D BUILD=${PROJECT_SOURCE_DIR}/build/lint
                         -P ${PROJECT_SOURCE_DIR}/cmake/ci/lint-coverage.cmake)
# .clang-tidy names its checks; the installed clang-tidy must know every one
# of them, and run no other.
kolvane_ci_check(lint.clang-tidy-checks LABELS lint
                 COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/ci/clang-tidy-checks.cmake)
kolvane_ci_check(lint.clang-format LABELS lint
                 COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/ci/clang-format.cmake)

# -- Sanitizers: the unit and golden tests of the asan preset; its test
# preset sets ASAN_OPTIONS and UBSAN_OPTIONS.
kolvane_ci_preset(asan)
kolvane_ci_check(sanitize.unit LABELS sanitize NEEDS build.asan
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset asan -j ${KOLVANE_CI_TEST_JOBS})
kolvane_ci_jobs(sanitize.unit)

# -- Memcheck on this build (Release with tests): the golden render and one
# windowed run, each with its own Xvfb (`ctest --preset memcheck`).
kolvane_ci_check(memcheck.golden LABELS memcheck COMMAND bash tools/memcheck.sh golden ${CMAKE_BINARY_DIR})
kolvane_ci_check(memcheck.window LABELS memcheck COMMAND bash tools/memcheck.sh window ${CMAKE_BINARY_DIR})
set_tests_properties(memcheck.golden memcheck.window PROPERTIES COST 300)
kolvane_keep_test_state(memcheck.golden memcheck.window)

# -- The instruction budget of one render pass at -O2.
kolvane_ci_preset(instructions)
kolvane_ci_check(instructions.budget LABELS instructions NEEDS build.instructions
                 COMMAND bash tools/measure/instructions.sh --built --max ${KOLVANE_INSTRUCTION_BUDGET})

# -- The set-up (tools/setup.sh) as a regular user who cannot install: it
# installs nothing, and says what to do, with or without sudo and apt-get.
foreach(case nothing-missing no-sudo sudo-needs-password no-apt-get no-dpkg)
  kolvane_ci_check(setup.${case} LABELS setup COMMAND bash tests/setup/unprivileged_test.sh ${case})
endforeach()
set_tests_properties(setup.sudo-needs-password PROPERTIES SKIP_RETURN_CODE 77)
# The README's quick checks, then its run command in the same build, then a
# unit test broken on purpose, on a copy of the sources: testing again fails.
kolvane_ci_check(setup.no-stale-tests LABELS setup COMMAND bash tests/setup/stale_tests_test.sh)
kolvane_ci_jobs(setup.no-stale-tests)

# -- The Debian packages: the package workflow after its build (unit tests,
# cpack), lintian and the rest of tools/package/inspect.sh, and a second
# build from a clone that must give the same bytes; the arm64 package's
# program also under qemu in this build's window tests.
kolvane_ci_preset(package -DKOLVANE_WARNINGS_AS_ERRORS=ON)
kolvane_ci_check(package.deb LABELS package NEEDS build.package COMMAND bash tools/package/check.sh)
kolvane_ci_preset(package-arm64 -DKOLVANE_WARNINGS_AS_ERRORS=ON)
kolvane_ci_check(package.arm64 LABELS package NEEDS build.package-arm64
                 COMMAND bash tools/package/check-arm64.sh)
kolvane_ci_jobs(package.deb package.arm64)
set_property(TEST package.arm64 APPEND PROPERTY ENVIRONMENT KOLVANE_HOST_BUILD=${CMAKE_BINARY_DIR})
set_tests_properties(package.deb PROPERTIES COST 900 RESOURCE_LOCK build/package)
# The version and date a tree gives its packages in each state of
# CHANGELOG.md: a release, unreleased changes, and the release step itself
# (tests/package/version_test.sh), each a configured copy of the tree.
foreach(case release empty-unreleased unreleased new-release)
  kolvane_ci_check(package.version.${case} LABELS package
                   COMMAND bash tests/package/version_test.sh ${case} ${CMAKE_BINARY_DIR}/package-version)
endforeach()
# The package build packed under umask 022, 077 and 000 gives one package.
kolvane_ci_check(package.umask LABELS package NEEDS build.package COMMAND bash tools/package/umask.sh)
set_tests_properties(package.umask PROPERTIES RESOURCE_LOCK build/package)
# Both run the program on an X server, where Mesa keeps its shader cache.
kolvane_keep_test_state(package.deb package.arm64)

# -- Windows: both builds' unit and golden tests under Wine, the exe and the
# zip, and the exe in this build's window tests. Wine's sessions end once all
# of them are done (the fixture wine's clean-up).
kolvane_ci_preset(windows)
kolvane_ci_preset(windows-debug)
kolvane_ci_check(windows.unit LABELS windows NEEDS build.windows wine
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset windows -j ${KOLVANE_CI_TEST_JOBS})
kolvane_ci_check(windows-debug.unit LABELS windows NEEDS build.windows-debug wine
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset windows-debug -j ${KOLVANE_CI_TEST_JOBS})
kolvane_ci_check(windows.exe LABELS windows NEEDS build.windows wine COMMAND bash tools/windows/check.sh exe)
set_tests_properties(windows.exe PROPERTIES FIXTURES_SETUP windows.zip RESOURCE_LOCK build/windows)
kolvane_ci_check(windows.window LABELS windows NEEDS windows.zip wine
                 COMMAND bash tools/windows/check.sh window ${CMAKE_BINARY_DIR})
# How wine.sh starts the exe and learns its exit status (tools/windows/wine.sh
# says why both matter).
kolvane_ci_check(windows.exit LABELS windows NEEDS windows.zip wine
                 COMMAND bash tools/windows/check.sh exit ${CMAKE_BINARY_DIR})
kolvane_ci_jobs(windows.unit windows-debug.unit windows.window windows.exit)
# dist.windows-zip repacks build/windows.
set_tests_properties(windows.unit windows.window windows.exit PROPERTIES RESOURCE_LOCK build/windows)
kolvane_ci_check(windows.stop-wine LABELS windows COMMAND tools/windows/wine.sh --stop)
set_tests_properties(windows.stop-wine PROPERTIES FIXTURES_CLEANUP wine)
set_tests_properties(build.windows build.windows-debug PROPERTIES FIXTURES_REQUIRED wine)

# -- The user's home: the browser tests, the window tests, the Windows unit
# tests and the window tests of the Windows program under Wine, run with
# HOME pointing at a fresh folder, leave it unchanged
# (tests/home/unchanged_test.sh). Each of them keeps what its programs write
# under the build tree (cmake/TestState.cmake, tests/web/harness.mjs,
# tests/web/npm-ci.sh, tools/windows/wine.sh). It
# runs npm ci and the Windows build's tests, as web.browser, windows.unit and
# windows.window do.
kolvane_ci_check(home.unchanged LABELS home NEEDS build.web build.windows windows.zip wine
                 COMMAND bash tests/home/unchanged_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(home.unchanged PROPERTIES RESOURCE_LOCK "node_modules;build/windows")
kolvane_ci_jobs(home.unchanged)

# The peers (tools/peers): Tachyon and POV-Ray render each form of the scene
# that kolvane_peers writes, Embree each form in kolvane_embree, and each
# picture must have Kolvane's colour classes. Correctness only;
# tools/bench/peers.sh measures the times.
if(TARGET kolvane_peers)
  foreach(peer tachyon povray)
    kolvane_ci_check(peers.${peer} LABELS peers
                     COMMAND bash tools/peers/check.sh $<TARGET_FILE:kolvane_peers> ${peer})
  endforeach()
endif()
if(TARGET kolvane_peers AND TARGET kolvane_embree)
  kolvane_ci_check(peers.embree LABELS peers
                   COMMAND bash tools/peers/check.sh $<TARGET_FILE:kolvane_peers> embree
                           $<TARGET_FILE:kolvane_embree>)
elseif(TARGET kolvane_peers)
  message(WARNING "no Embree (libembree-dev, tools/packages/peers.txt): peers.embree is left out")
endif()

# Kolvane in the browser (web/, docs/web.md): the web preset's build; its
# unit and golden tests under node and the release zip (label web); the page
# in Chromium and Firefox (label browser), each case a test of the web build.
kolvane_ci_preset(web)
kolvane_ci_check(web.unit LABELS web NEEDS build.web
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset web -L "^(unit|web)$" -j ${KOLVANE_CI_BUILD_JOBS})
kolvane_ci_check(web.browser LABELS browser NEEDS build.web
                 COMMAND ${CMAKE_CTEST_COMMAND} --preset web -L "^browser$" -j ${KOLVANE_CI_BUILD_JOBS})
# The benchmark's script still runs, at one run, one load and one round: its figures
# are measured by hand (docs/web.md), never compared. It and the browser
# tests both run npm ci, which replaces node_modules/.
kolvane_ci_check(web.bench LABELS bench NEEDS build.web COMMAND bash web/bench/bench.sh 1 1 1)
set_tests_properties(web.browser web.bench PROPERTIES RESOURCE_LOCK node_modules)

# The release (cmake/dist): built from the source tarball, unpacked outside
# any git repository with DEBFULLNAME, DEBEMAIL and SOURCE_DATE_EPOCH unset,
# the Debian package and the tarball are the checkout's, byte for byte. It
# builds the checkout's package in build/package, as the package check does,
# so the two never run at once.
kolvane_ci_check(
  dist.tarball LABELS package dist
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D NAME=${KOLVANE_PACKAGE_NAME}-${KOLVANE_PACKAGE_VERSION}
          -D JOBS=${KOLVANE_CI_BUILD_JOBS} -P ${PROJECT_SOURCE_DIR}/cmake/dist/CheckTarball.cmake)
set_tests_properties(dist.tarball PROPERTIES RESOURCE_LOCK build/package FIXTURES_REQUIRED build.package)
# Three packings of one Windows build, two seconds apart, in two time zones
# and under umask 022, 077 and 000, give the same zip. It builds build/windows, as the Windows check does.
kolvane_ci_check(
  dist.windows-zip LABELS windows dist
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D JOBS=${KOLVANE_CI_BUILD_JOBS}
          -P ${PROJECT_SOURCE_DIR}/cmake/dist/CheckZip.cmake)
set_tests_properties(dist.windows-zip PROPERTIES RESOURCE_LOCK build/windows FIXTURES_REQUIRED build.windows)

# -- Fresh Debian roots (tools/suite/): CI runs on Debian 12, and these prove
# Debian 13 as well. suite.debian13 unpacks a fresh minimal Debian 13 root,
# clones the committed HEAD into it and runs the test command there: its own
# install of every package list, this build with warnings as errors and the
# whole CTest suite, every exactness row with Debian 13's compilers included.
# The build inside has KOLVANE_CI_ROOTS off, so it does not register these
# tests again.
# package.install.<release> installs the package that package.deb built into
# a fresh root of each release with apt-get, and runs the installed program
# on this machine's Xvfb to the exact picture. They need root (chroot,
# mount), through sudo when not root. suite.root.<release> is the fixture
# that bootstraps the release's minimal root once into build/suite/.
option(KOLVANE_CI_ROOTS "The tests that make fresh Debian roots (tools/suite/)" ON)
if(KOLVANE_CI_ROOTS)
  # The run inside ends itself five minutes before CTest would kill it, so
  # that it still unmounts and removes its root.
  set(KOLVANE_SUITE_TIMEOUT 6000)
  math(EXPR suite_inside_seconds "${KOLVANE_SUITE_TIMEOUT} - 300")
  # A package built here links against this release's libraries, and Debian
  # does not promise that an older release has them: Debian 13's libglut3.12
  # names its library libglut.so.3 but still asks only for version 3.4.0,
  # which Debian 12's libglut.so.3.12 also is. So the package goes into this
  # release and the newer ones; the release's own package is built on
  # Debian 12, where it goes into both.
  set(host_release 0)
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release host_version REGEX "^VERSION_ID=")
    if(host_version MATCHES "^VERSION_ID=\"?([0-9]+)")
      set(host_release ${CMAKE_MATCH_1})
    endif()
  endif()
  foreach(release bookworm:12 trixie:13)
    string(REPLACE ":" ";" release ${release})
    list(GET release 0 suite)
    list(GET release 1 number)
    if(number LESS host_release)
      continue()
    endif()
    kolvane_ci_check(suite.root.debian${number} LABELS suite build COMMAND bash tools/suite/base.sh ${suite})
    # CTest starts a fixture's set-up before the tests at its level;
    # suite.debian13 waits for this one.
    set_tests_properties(suite.root.debian${number} PROPERTIES FIXTURES_SETUP suite.root.debian${number} COST 5000)
    kolvane_ci_check(
      package.install.debian${number} LABELS package suite NEEDS suite.root.debian${number} package.built
      COMMAND bash tools/suite/install.sh ${suite}
              ${PROJECT_SOURCE_DIR}/build/package/${KOLVANE_PACKAGE_NAME}_${KOLVANE_PACKAGE_VERSION}_${host_architecture}.deb
              $<TARGET_FILE:window_test> $<TARGET_FILE:kolvane_screenshot>)
    # The set-up in a fresh root with an apt-get that fails
    # (tests/setup/failed_install_test.sh).
    kolvane_ci_check(setup.failed-install.debian${number} LABELS setup suite NEEDS suite.root.debian${number}
                     COMMAND bash tests/setup/failed_install_test.sh ${suite})
    # dist.tarball rebuilds build/package.
    set_tests_properties(package.install.debian${number} PROPERTIES RESOURCE_LOCK build/package)
    # The installed program runs on this machine's X server.
    kolvane_keep_test_state(package.install.debian${number})
  endforeach()
  set_property(TEST package.deb APPEND PROPERTY FIXTURES_SETUP package.built)
  kolvane_ci_check(suite.debian13 LABELS suite NEEDS suite.root.debian13
                   COMMAND bash tools/suite/debian.sh trixie ${suite_inside_seconds})
  # The run inside starts as many jobs as the machine has cores.
  set_tests_properties(suite.debian13 PROPERTIES PROCESSORS ${KOLVANE_CI_TEST_JOBS} COST 5000
                                                 TIMEOUT ${KOLVANE_SUITE_TIMEOUT})
endif()
