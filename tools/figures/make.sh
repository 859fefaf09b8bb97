#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes every figure of docs/how-it-works.md again from the program's own
# scene and tracer:
#
#     bash tools/figures/make.sh [OUTPUT_DIR]
#
# OUTPUT_DIR defaults to the project's docs/figures.
#
# kolvane_figure_data (built in build/release, the release preset's build
# with its tests) traces the maps and tables, writes numbers.txt, the data
# the charts are drawn from (data/) and the two figures that are the
# picture's own pixels, and fails when the maps disagree with the picture's
# known figures; matplotlib draws the charts from data/. The test
# docs.figures (label docs) compares the committed folder with what the
# tracer makes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
output=$(realpath -m -- "${1:-$KOLVANE_ROOT/docs/figures}")
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/window.txt \
    tools/packages/figures.txt

# A python3 earlier in PATH may lack Debian's matplotlib.
PYTHON=/usr/bin/python3

if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release --target kolvane_figure_data -j "$(jobs_count)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$output"
build/release/tools/figures/kolvane_figure_data "$output"
# Matplotlib reads no settings or font cache of the user's, so nothing of
# theirs can change the charts.
MPLCONFIGDIR="$work/matplotlib" "$PYTHON" tools/figures/plot.py "$output/data" "$output"

echo "figures: wrote $output/{scene,hits,first-hit,chains,self-similarity}.png, numbers.txt and data/"
