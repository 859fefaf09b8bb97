#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures what Debian's hardening flags cost the render pass: the benchmark
# of renderImage built as the Release build (build/bench) and as the package
# build with dpkg-buildflags (build/bench-hardened), run in turns so that both
# see the same load, then the instructions of one renderImage of each under
# callgrind, which repeat exactly.
#
#     bash tools/measure/hardening.sh [ROUNDS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/bench.txt tools/packages/package.txt
rounds=${1:-5}

for variant in release hardened; do
    dir=build/bench
    flags=OFF
    if [ "$variant" = hardened ]; then
        dir=build/bench-hardened
        flags=ON
    fi
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKOLVANE_BUILD_TESTS=OFF -DKOLVANE_BUILD_BENCH=ON \
        -DKOLVANE_DEBIAN_BUILD_FLAGS=$flags -DOpenGL_GL_PREFERENCE=LEGACY \
        -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build "$dir" --target kolvane_bench -j "$(jobs_count)" >/dev/null
done

echo "renderImage, median of 5 repetitions, in turns:"
for ((round = 1; round <= rounds; ++round)); do
    for dir in build/bench build/bench-hardened; do
        printf '%-22s ' "$dir"
        "$dir/bench/kolvane_bench" --benchmark_filter='^renderImage$' --benchmark_repetitions=5 \
            --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
            awk -F, '$1 ~ /_median"?$/ { printf "%.2f %s CPU\n", $4, $5 }'
    done
done

# With a minimum time of 0 the benchmark runs renderImage exactly once. The
# benchmark calls the render pass with the path it takes, so that is the
# function collected.
echo "instructions of one renderImage (callgrind):"
for dir in build/bench build/bench-hardened; do
    out=$(mktemp)
    valgrind --tool=callgrind --toggle-collect='renderImage(Image&, RenderPath)' \
        --callgrind-out-file="$out" \
        "$dir/bench/kolvane_bench" --benchmark_filter='^renderImage$' --benchmark_min_time=0 \
        >/dev/null 2>&1
    count=$(sed -n 's/^summary: //p' "$out")
    rm -f "$out"
    if [ -z "$count" ] || [ "$count" = 0 ]; then
        echo "hardening.sh: callgrind counted nothing for renderImage in $dir" >&2
        exit 1
    fi
    printf '%-22s %s\n' "$dir" "$count"
done
