#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in build/bench/ with the Release flags the program
# ships with and runs them. Arguments go to Google Benchmark, for instance
# --benchmark_filter=trace or --benchmark_repetitions=5;
# --benchmark_filter=over_floor times every path against both floors of its
# width in one run (docs/performance.md#the-floor). The browser's render
# against the native SSE2 baseline in one run: web/bench/bench.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/bench.txt
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKOLVANE_BUILD_TESTS=OFF \
    -DKOLVANE_BUILD_BENCH=ON -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/bench --target kolvane_bench -j "$(jobs_count)" >/dev/null
exec build/bench/bench/kolvane_bench "$@"
