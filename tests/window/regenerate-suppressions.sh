#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds memcheck.supp next to this script from runs of bare_glut under
# memcheck. bare_glut opens its window through kolvane's own window module
# (app/window.h) and makes the same GL calls, but has none of the ray tracer
# or of kolvane's drawing, so whatever memcheck finds in it belongs to Mesa,
# GLX, freeglut, the dynamic loader or that module. Run it after an
# upgrade of any of those or of valgrind, from a release build with tests:
#
#   bash tests/window/regenerate-suppressions.sh [BUILD_DIR]   (default build/release)
#
# Each suppression keeps only the library frames above bare_glut's own ones
# and the window module's, so it also matches when kolvane makes the same
# call, and never covers an error raised in, or a block allocated by, the
# project's own code. (The module's two Xlib hooks bear Xlib's names and
# only pass calls on; they stay in the entries like Xlib's own frames.)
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
        valgrind "${options[@]}" --error-exitcode=99 --gen-suppressions=all \
        --log-file="$logs/run$run.log" "$build/tests/window/bare_glut" "$logs/black.rgb" || status=$?
    # 99 is memcheck having found something, which is the point; anything
    # else means the run itself went wrong.
    if [ "$status" -ne 0 ] && [ "$status" -ne 99 ]; then
        echo "bare_glut run $run failed with status $status" >&2
        exit 1
    fi
done

{
    cat <<'EOF'
# Memcheck suppressions for what Mesa, GLX, freeglut and the dynamic loader
# report in any GLUT program on this platform (Debian 12, Xvfb, Mesa's
# software renderer). Made by tests/window/regenerate-suppressions.sh from
# runs of tests/window/bare_glut, which has none of kolvane's ray tracing;
# rerun it after an upgrade of Mesa, freeglut, glibc or valgrind:
#
#   bash tests/window/regenerate-suppressions.sh [BUILD_DIR]
#
# Each entry holds only library frames, cut above bare_glut's own.
EOF
    cat "$logs"/run*.log | awk '
        /^\{/ { inside = 1; kind = ""; leakKinds = ""; frames = ""; libraryFrames = 0; cut = 0; next }
        inside && /^\}/ {
            inside = 0
            # Entries left with nothing but an allocator would match any
            # allocation; there are none from a bare run, but never keep one.
            if (libraryFrames == 0) { next }
            key = kind "|" leakKinds "|" frames
            if (!(key in seen)) {
                seen[key] = 1
                ++entries
                print "{"
                print "   glut-mesa-" entries
                print "   " kind
                if (leakKinds != "") { print "   " leakKinds }
                printf "%s", frames
                print "}"
            }
            next
        }
        inside {
            line = $0
            sub(/^[ \t]+/, "", line)
            if (line ~ /^<insert_a_suppression_name_here>$/) { next }
            if (line ~ /^Memcheck:/) { kind = line; next }
            if (line ~ /^match-leak-kinds:/) { leakKinds = line; next }
            if (cut) { next }
            if (line ~ /^fun:main$/ || line ~ /^fun:_ZN12_GLOBAL__N_1/ || line ~ /bare_glut/ ||
                line ~ /^fun:_Z(10openWindow|4quit|15preparePlatform|11fixGeometry)/) {
                cut = 1
                next
            }
            frames = frames "   " line "\n"
            if (line !~ /^fun:(malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc|_Zn[wa].*)$/) {
                ++libraryFrames
            }
        }
    '
} >"$here/memcheck.supp"

echo "wrote $(grep -c '^{' "$here/memcheck.supp") suppressions to $here/memcheck.supp"
