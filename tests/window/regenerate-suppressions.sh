#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Adds to memcheck.supp, next to this script, what memcheck still finds in
# runs of bare_glut with the suppressions it already has. bare_glut opens its
# window through kolvane's own window module (app/window.h) and makes the
# same GL calls, but has none of the ray tracer or of kolvane's drawing, so
# whatever memcheck finds in it belongs to Mesa, GLX, freeglut, the dynamic
# loader or that module. Run it after an upgrade of any of those or of
# valgrind, on each Debian release the project supports (12 and 13), from a
# release build with tests:
#
#   bash tests/window/regenerate-suppressions.sh [BUILD_DIR]   (default build/release)
#
# Entries name libraries, not the frames of one release of them, so that
# one file holds on every supported release and the entries of the others
# stay: a leak is suppressed only when the block's allocator was called
# directly by a library of the GL stack (obj:*/libGLX_mesa.so* and the
# like), and any other error only when such a library is on its stack below
# a GLUT entry point (fun:glutInit, with `...` between). A block that
# kolvane's code allocates has kolvane's code, not Mesa's, right above the
# allocator, so no entry can cover it; a finding that cannot be put so
# stops the script with its stack, to be looked into by hand.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Absolute, as the memcheck check runs kolvane: the loader reports slightly
# different things for a program started by a relative path.
build="$(cd "${1:-$here/../../build/release}" && pwd)"
# Mesa's worker threads make the findings vary a little from run to run.
runs=3

mapfile -t options < <(sed -e 's/^#.*//' -e '/^[[:space:]]*$/d' "$here/memcheck-options")
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# bare_glut draws a picture only when it is given one; a black one is what
# run_and_quit --black waits for.
head -c $((3 * 280 * 280)) /dev/zero >"$logs/black.rgb"

for run in $(seq "$runs"); do
    status=0
    "$build/tests/window/window_run_and_quit" --title "bare GLUT" --black --timeout 600 -- \
        valgrind "${options[@]}" --error-exitcode=99 --gen-suppressions=all --suppressions="$here/memcheck.supp" \
        --log-file="$logs/run$run.log" "$build/tests/window/bare_glut" "$logs/black.rgb" || status=$?
    # 99 is memcheck having found something, which is the point; anything
    # else means the run itself went wrong.
    if [ "$status" -ne 0 ] && [ "$status" -ne 99 ]; then
        echo "bare_glut run $run failed with status $status" >&2
        exit 1
    fi
done

existing=$(grep -c '^{' "$here/memcheck.supp" || true)
status=0
cat "$logs"/run*.log | awk -v existing="$existing" -v supp="$here/memcheck.supp" -f "$here/suppressions-by-library.awk" \
    >"$logs/new.supp" || status=$?
if [ "$status" -ne 0 ]; then
    echo "memcheck.supp is unchanged" >&2
    exit 1
fi
if [ ! -s "$logs/new.supp" ]; then
    echo "memcheck.supp already covers every finding ($existing suppressions)"
    exit 0
fi
cat "$logs/new.supp" >>"$here/memcheck.supp"
echo "added $(grep -c '^{' "$logs/new.supp") suppressions to $here/memcheck.supp"
