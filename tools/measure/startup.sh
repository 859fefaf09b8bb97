#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and peak memory of Kolvane against a bare GLUT program that
# opens the same window and draws nothing, under a private Xvfb. A third run
# draws the finished picture, read from a file, with Kolvane's own GL calls:
# Kolvane minus its render pass.
#
#   tools/measure/startup.sh [RUNS [OTHER]]   (default 7 runs of each, after
#                                              one unmeasured run to warm the
#                                              caches)
#
# OTHER is another build of Kolvane, such as one of main's commit: it takes
# its turn in every round as a fourth program, and the sizes of both
# executables are printed.
#
# For each run tools/measure/startup_probe.cpp starts the program, takes the
# time from the exec until the window is mapped and, when it draws, until the
# window shows the finished picture (compared pixel for pixel with a headless
# render), quits it with the 'q' key and reads the peak resident set of the
# whole run from wait4(). The medians are printed, and the differences: what
# the picture costs on top of the bare window, split into drawing it and
# rendering it.
#
# Everything is built by CMake in build/ci, the ci preset's Release build
# with tests and benchmarks: the bare window is the window tests' bare_glut,
# the probe is the target kolvane_startup_probe.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

runs=${1:-7}
other=${2:-}
if [ -n "$other" ] && [ ! -x "$other" ]; then
    echo "startup.sh: $other is no executable" >&2
    exit 2
fi
install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/window.txt \
    tools/packages/bench.txt
if [ ! -f build/ci/CMakeCache.txt ]; then
    cmake --preset ci >/dev/null
fi
cmake --build --preset ci --target kolvane bare_glut kolvane_startup_probe kolvane_digest \
    -j "$(jobs_count)" >/dev/null

build=build/ci
dir=$build/measure
mkdir -p "$dir"
"$build/known/kolvane_digest" --raw >"$dir/picture.rgb"
probe=$build/kolvane_startup_probe
bare=$build/tests/window/bare_glut

XVFB_PID=""
trap 'stop_process "$XVFB_PID"' EXIT
start_xvfb "$dir" 1024x768

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Left to itself GLUT puts the window at (-1, -1), one pixel off the screen,
# where its first row and column can never be seen; GLUT's own -geometry
# option puts every window wholly on the screen.
declare -A probe_args=(
    [bare-window]="$bare -geometry +0+0"
    [drawn-window]="--picture $bare -geometry +0+0 $dir/picture.rgb"
    [kolvane]="--picture $build/app/kolvane -geometry +0+0"
)
programs=(bare-window drawn-window kolvane)
if [ -n "$other" ]; then
    probe_args[other]="--picture $other -geometry +0+0"
    programs+=(other)
fi

# The programs take turns within each round, so that a machine that speeds
# up or slows down during the measurement affects all three alike.
for program in "${programs[@]}"; do
    # shellcheck disable=SC2086 # the arguments are a word list on purpose
    "$probe" ${probe_args[$program]} >/dev/null
    : >"$dir/$program.runs"
done
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        # shellcheck disable=SC2086
        "$probe" ${probe_args[$program]} >>"$dir/$program.runs"
    done
done

declare -A map_ms picture_ms rss_kib
echo "medians of $runs runs each, on $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
    "$(nproc) cores"
for program in "${programs[@]}"; do
    log="$dir/$program.runs"
    map_ms[$program]=$(sed 's/.*map_ms=\([0-9.]*\).*/\1/' "$log" | median)
    picture_ms[$program]=$(sed 's/.*picture_ms=\([0-9.]*\).*/\1/' "$log" | median)
    rss_kib[$program]=$(sed 's/.*peak_rss_kib=\([0-9]*\).*/\1/' "$log" | median)
    printf '%-12s exec to mapped window %6.1f ms   exec to finished picture %8s   peak RSS %6d KiB\n' \
        "$program" "${map_ms[$program]}" \
        "$(awk -v p="${picture_ms[$program]}" 'BEGIN { if (p > 0) printf "%.1f ms", p; else print "-" }')" \
        "${rss_kib[$program]}"
done
if [ -n "$other" ]; then
    printf 'executable sizes: kolvane %d bytes (%s), other %d bytes (%s)\n' \
        "$(stat -c %s "$build/app/kolvane")" "$build/app/kolvane" "$(stat -c %s "$other")" "$other"
    # Within a round the two ran one after the other, so the median of the
    # rounds' differences drifts less with the machine than the medians do.
    for field in map_ms picture_ms; do
        paste -d ' ' "$dir/kolvane.runs" "$dir/other.runs" |
            sed "s/.*$field=\([0-9.]*\).*$field=\([0-9.]*\).*/\1 \2/" |
            awk '{ print $1 - $2 }' | median |
            awk -v f="$field" '{ printf "kolvane - other, median of the rounds: %s %+.1f ms\n", f, $1 }'
    done
fi
awk -v k="${picture_ms[kolvane]}" -v d="${picture_ms[drawn-window]}" -v m="${map_ms[bare-window]}" \
    -v kr="${rss_kib[kolvane]}" -v dr="${rss_kib[drawn-window]}" -v br="${rss_kib[bare-window]}" 'BEGIN {
        printf "on top of the bare window the picture costs %.1f ms and %d KiB:\n", k - m, kr - br
        printf "  drawing it (first glDrawPixels and swap)   %6.1f ms %6d KiB\n", d - m, dr - br
        printf "  rendering it (the render pass and image)   %6.1f ms %6d KiB\n", k - d, kr - dr
    }'
