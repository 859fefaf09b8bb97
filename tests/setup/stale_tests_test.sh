#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/setup/stale_tests_test.sh: a contributor's order of the README's
# commands, on a copy of the working tree's files: the quick checks
# (cmake --workflow --preset release), then the run command, which builds
# the program in the same build/release, then a unit test broken on
# purpose. Both ways of testing again must then fail, on that test:
#
#   cmake --build --preset release && ctest --preset release
#   cmake --workflow --preset release
#
# so that no test binary older than its sources reports a pass. The run
# command runs without a display here, so that its window ends at once with
# freeglut's message and status 1, after the build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"

fail() {
    echo "stale tests: $*" >&2
    exit 1
}

copy=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-stale-XXXXXX")
trap 'rm -rf "$copy"' EXIT
# The working tree's files, as git sees them (no build/, no node_modules/).
git -c safe.directory='*' -C "$KOLVANE_ROOT" ls-files -z --cached --others --exclude-standard |
    tar -C "$KOLVANE_ROOT" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$copy" -xf -
cd "$copy"
CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count)
CTEST_PARALLEL_LEVEL=$(jobs_count)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# step NAME COMMAND...: runs the command, its output in $copy/NAME.log, and
# sets status.
step() {
    local name=$1
    shift
    echo "\$ $*"
    status=0
    "$@" >"$copy/$name.log" 2>&1 || status=$?
    echo "  status $status"
}

run_without_display() {
    step "$1" env -u DISPLAY bash tools/run.sh
    if [ "$status" -ne 1 ] || ! grep -q "failed to open display" "$copy/$1.log"; then
        fail "the run command did not build and end without a display: $(tail -n 20 "$copy/$1.log")"
    fi
}

broken='StaleCheck.FailsOnPurpose'
expect_broken_test_fails() {
    [ "$status" -ne 0 ] || fail "$1 passed with a unit test broken on purpose"
    grep -Eq "$broken .*Failed" "$copy/$1.log" ||
        fail "$1 did not fail on the broken test: $(tail -n 20 "$copy/$1.log")"
}

step quick cmake --workflow --preset release
[ "$status" -eq 0 ] || fail "the quick checks failed before anything was broken: $(tail -n 30 "$copy/quick.log")"
run_without_display run
printf '\nTEST(StaleCheck, FailsOnPurpose) { FAIL() << "broken on purpose"; }\n' >>tests/math/vector_test.cpp
step build-and-test bash -c 'cmake --build --preset release && ctest --preset release'
expect_broken_test_fails build-and-test
run_without_display run-again
step workflow cmake --workflow --preset release
expect_broken_test_fails workflow
echo "stale tests: after the run command, both ways of testing fail on the broken unit test"
