#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Valgrind memcheck on a Release build with tests (the ci build; the tests
# memcheck.golden and memcheck.window run this):
#
#   tools/memcheck.sh golden BUILD_DIR   the headless golden render must show
#       no error and no definitely or possibly lost byte;
#   tools/memcheck.sh window BUILD_DIR   one whole windowed run under its own
#       Xvfb (start, render, a few ignored keys each with a redraw, q) must
#       report nothing beyond what tests/window/memcheck.supp lists for Mesa,
#       GLX, freeglut and the loader; and with those suppressions a leak
#       that bare_glut --leak makes on purpose in its drawing must show.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

if [ $# -ne 2 ] || { [ "$1" != golden ] && [ "$1" != window ]; }; then
    echo "usage: $0 golden|window BUILD_DIR" >&2
    exit 2
fi
run=$1
build="$(cd "$2" && pwd)"
mapfile -t options < <(sed -e 's/^#.*//' -e '/^[[:space:]]*$/d' tests/window/memcheck-options)
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

summary() {
    if [ ! -s "$1" ]; then
        echo "(valgrind wrote no log)"
        return 0
    fi
    grep -E 'ERROR SUMMARY|definitely lost:|possibly lost:|All heap blocks were freed' "$1" |
        sed -e 's/^==[0-9]*== *//' || true
}

# Both conditions are read from the log as well as from the exit status, so
# that a valgrind that did not run at all cannot pass.
clean() {
    [ -s "$1" ] && grep -q 'ERROR SUMMARY: 0 errors' "$1" &&
        grep -qE 'definitely lost: 0 bytes|All heap blocks were freed' "$1"
}

failed=0
status=0

if [ "$run" = golden ]; then
    echo "-- memcheck: headless golden render"
    valgrind "${options[@]}" --error-exitcode=99 --log-file="$logs/golden.log" \
        "$build/tests/app_test" --gtest_filter='GoldenRenderTest.*' >"$logs/golden.out" 2>&1 ||
        status=$?
    summary "$logs/golden.log"
    if ! grep -qE '^\[  PASSED  \] [1-9][0-9]* test' "$logs/golden.out"; then
        echo "the golden render tests did not run and pass:" >&2
        cat "$logs/golden.out" >&2
        failed=1
    elif [ "$status" -ne 0 ] || ! clean "$logs/golden.log"; then
        echo "memcheck found errors in the golden render (status $status):" >&2
        [ ! -f "$logs/golden.log" ] || cat "$logs/golden.log" >&2
        failed=1
    fi
else
    echo "-- memcheck: windowed run, start to q"
    "$build/tests/window/window_run_and_quit" --timeout 300 -- \
        valgrind "${options[@]}" --error-exitcode=99 --suppressions=tests/window/memcheck.supp \
        --log-file="$logs/window.log" "$build/app/kolvane" || status=$?
    summary "$logs/window.log"
    if [ "$status" -ne 0 ] || ! clean "$logs/window.log"; then
        echo "memcheck found errors in the windowed run, or the run failed (status $status):" >&2
        [ ! -f "$logs/window.log" ] || cat "$logs/window.log" >&2
        failed=1
    fi

    # The suppressions name libraries with wildcards; they must still let a
    # leak of the program's own through, here one that bare_glut makes on
    # purpose in each draw, of a block it passes to glDrawPixels.
    echo "-- memcheck: a leak on purpose in bare_glut's drawing must be reported"
    head -c $((3 * 280 * 280)) /dev/zero >"$logs/black.rgb"
    status=0
    "$build/tests/window/window_run_and_quit" --title "bare GLUT" --black --timeout 300 -- \
        valgrind "${options[@]}" --error-exitcode=99 --suppressions=tests/window/memcheck.supp \
        --log-file="$logs/leak.log" "$build/tests/window/bare_glut" "$logs/black.rgb" --leak || status=$?
    summary "$logs/leak.log"
    if [ "$status" -ne 99 ] ||
        ! grep -A 12 'bytes in [0-9]* blocks are definitely lost' "$logs/leak.log" | grep -q 'showPicture'; then
        echo "memcheck did not report bare_glut's leak in showPicture (status $status; 99 is a report):" >&2
        [ ! -f "$logs/leak.log" ] || cat "$logs/leak.log" >&2
        failed=1
    fi
fi

exit "$failed"
