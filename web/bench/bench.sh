#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web build's benchmark (docs/web.md): installs what it needs, builds the
# web preset and the ci preset's native render timer, and prints the figures.
#
#   bash web/bench/bench.sh [runs] [loads] [rounds]      default 11, 11 and 3
#
# Each round renders natively on the baseline and the widest path, then in
# Chromium. For figures on a busy machine, pin it to one processor:
# taskset -c C bash web/bench/bench.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/web.txt tools/packages/web-test.txt tools/packages/run.txt \
    tools/packages/test.txt tools/packages/window.txt tools/packages/bench.txt
bash tests/web/npm-ci.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(jobs_count)" --target web_zip web_known_figures kolvane_render_time

# The same file natively: the ci preset's Release build of it, with the
# project's floating-point mode.
if [ ! -f build/ci/CMakeCache.txt ]; then
    cmake --preset ci >/dev/null
fi
cmake --build --preset ci --target kolvane_render_time -j "$(jobs_count)" >/dev/null
native=build/ci/web/bench/kolvane_render_time

node web/bench/bench.mjs --build build/web --native "$native" --runs "${1:-11}" --loads "${2:-11}" \
    --rounds "${3:-3}"
