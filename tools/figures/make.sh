#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates every figure of docs/how-it-works.md from the program's own
# scene and tracer, byte for byte the same on every run:
#
#     bash tools/figures/make.sh [OUTPUT_DIR]
#
# OUTPUT_DIR defaults to the project's docs/figures.
#
# kolvane_figure_data (built in build/release, the test command's build)
# traces the maps and tables and fails when they disagree with the picture's
# known colour counts; ImageMagick turns the maps into PNGs and matplotlib
# draws the charts. tools/checks/60-figures.sh compares its output with the
# committed figures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
output=$(realpath -m -- "${1:-$KOLVANE_ROOT/docs/figures}")
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/figures.txt

# /usr/local/bin may hold a convert that is not ImageMagick, and a python3
# earlier in PATH may lack Debian's matplotlib.
CONVERT=/usr/bin/convert-im6.q16
PYTHON=/usr/bin/python3
# No timestamps, so that an unchanged figure leaves git clean.
PNG_OPTIONS=(-strip -define 'png:exclude-chunks=date,time')
# The enlarged crop of the self-similarity figure: the middle of the picture,
# where the white sphere shows the other three around a smaller gap.
CROP_SIZE=112
CROP_LEFT=84
CROP_TOP=92
CROP_SCALE=5

if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release --target kolvane_figure_data -j "$(jobs_count)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build/release/tools/figures/kolvane_figure_data "$work"

mkdir -p "$output"
cp "$work/numbers.txt" "$output/numbers.txt"
# -scale with a whole factor repeats pixels, it does not smooth them.
"$CONVERT" "$work/first-hit.ppm" -scale 200% "${PNG_OPTIONS[@]}" "$output/first-hit.png"

crop_right=$((CROP_LEFT + CROP_SIZE - 1))
crop_bottom=$((CROP_TOP + CROP_SIZE - 1))
"$CONVERT" \
    \( "$work/picture.ppm" +antialias -fill none -stroke '#ffff00' -strokewidth 1 \
    -draw "rectangle $((CROP_LEFT - 1)),$((CROP_TOP - 1)) $((crop_right + 1)),$((crop_bottom + 1))" \
    -scale 200% \) \
    \( -size 16x1 xc:white \) \
    \( "$work/picture.ppm" -crop "${CROP_SIZE}x${CROP_SIZE}+${CROP_LEFT}+${CROP_TOP}" +repage \
    -scale "$((100 * CROP_SCALE))%" \) \
    -background white -gravity center +append "${PNG_OPTIONS[@]}" "$output/self-similarity.png"

# Matplotlib reads no settings or font cache of the user's, so nothing of
# theirs can change the charts.
MPLCONFIGDIR="$work/matplotlib" "$PYTHON" tools/figures/plot.py "$work" "$output"

echo "figures: wrote $output/{scene,hits,first-hit,chains,self-similarity}.png and numbers.txt"
