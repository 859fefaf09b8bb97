#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web build's benchmark (docs/web.md): installs what it needs, builds the
# web preset and the native render timer, and prints the figures.
#
#   bash web/bench/bench.sh [runs] [loads]      default 11 and 11
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/web.txt tools/packages/web-test.txt tools/packages/run.txt
bash tests/web/npm-ci.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(jobs_count)" --target web_zip kolvane_render_time

# The same file natively, with the Release preset's optimisation and the
# project's floating-point mode.
native=build/web-bench-native
mkdir -p "$native"
g++ -std=c++17 -O3 -DNDEBUG -ffp-contract=off "${HEADLESS_INCLUDES[@]}" -Itests/golden \
    "${HEADLESS_SOURCES[@]}" tests/golden/sha256.cpp web/bench/render_time.cpp -o "$native/render_time"

node web/bench/bench.mjs --build build/web --native "$native/render_time" --runs "${1:-11}" --loads "${2:-11}"
