#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates docs/kolvane.png (the README's picture) and the menu icons in
# packaging/icons/ from the real program: it builds kolvane, opens its window
# in a private Xvfb server, waits until the window shows the finished picture
# and captures it with xwd. Run it after a change that alters the picture and
# commit the PNGs it writes.
#
#     bash tools/screenshot.sh [FOLDER]
#
# With a FOLDER it writes docs/ and packaging/icons/ under that folder
# instead of the checkout, to compare a fresh capture with the committed one.
#
# It builds in build/package, the Release build the Debian package is made
# from.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
OUTPUT=$(realpath -m "${1:-$KOLVANE_ROOT}")
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/package.txt

WAIT_SECONDS=${KOLVANE_WAIT_SECONDS:-30}
# The icons show the central three-pointed star without the picture's outer
# ring, which at panel sizes only adds noise around it.
ICON_CROP=240x240+20+20
# Up to this size the icon is an area average of the crop: Lanczos would ring
# on the fractal's one-pixel white edges and turn the star into speckles.
SMALL_ICON_MAX=32
# /usr/local/bin may hold a convert that is not ImageMagick.
CONVERT=/usr/bin/convert-im6.q16

# Counts of the finished picture's main colours, from the table of its known
# figures, as "count r,g,b" lines. A capture taken before the picture is
# drawn, a clipped one or one of a changed picture misses them.
EXPECTED_COUNTS=$(sed -n -E 's/^count ([0-9]+,[0-9]+,[0-9]+) ([0-9]+).*/\2 \1/p' \
    tests/golden/known_picture.txt | sort -t ' ' -k 2,2V)
COUNTED_COLOURS=$(cut -d' ' -f2 <<<"$EXPECTED_COUNTS" | paste -sd '|')

cmake --preset package >/dev/null
cmake --build --preset package --target kolvane -j "$(jobs_count)" >/dev/null

work=$(mktemp -d)
XVFB_PID=""
app_pid=""
cleanup() {
    stop_process "$app_pid"
    stop_process "$XVFB_PID"
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 640x480

# Without a window manager GLUT's default position puts the window one pixel
# off the screen's top-left corner, which would clip a row and a column.
build/package/app/kolvane -geometry 280x280+0+0 >"$work/kolvane.log" 2>&1 &
app_pid=$!

window=$(timeout "$WAIT_SECONDS" xdotool search --sync --onlyvisible --name '^Kolvane$' | head -n 1) || true
if [ -z "$window" ]; then
    echo "screenshot: no visible window named Kolvane within ${WAIT_SECONDS}s:" >&2
    cat "$work/kolvane.log" >&2
    exit 1
fi

# The window is mapped before the picture is rendered into it; poll its
# contents until they are the finished picture.
counts_of() {
    "$CONVERT" "$1" -format '%c' histogram:info:- |
        sed -E 's/^ *([0-9]+): \( *([0-9]+), *([0-9]+), *([0-9]+)\).*/\1 \2,\3,\4/' |
        grep -E " ($COUNTED_COLOURS)\$" | sort -t ' ' -k 2,2V
}
size_of() {
    "$CONVERT" "$1" -format '%wx%h\n' info:
}
deadline=$((SECONDS + WAIT_SECONDS))
while :; do
    if xwd -silent -id "$window" >"$work/window.xwd" 2>/dev/null &&
        "$CONVERT" "xwd:$work/window.xwd" -strip "$work/window.png" 2>/dev/null &&
        [ "$(size_of "$work/window.png")" = 280x280 ] &&
        [ "$(counts_of "$work/window.png")" = "$EXPECTED_COUNTS" ]; then
        break
    fi
    if ((SECONDS >= deadline)); then
        echo "screenshot: the window did not show the expected picture within ${WAIT_SECONDS}s." >&2
        echo "Expected a 280x280 capture with these colour counts:" >&2
        echo "$EXPECTED_COUNTS" >&2
        echo "Last capture:" >&2
        size_of "$work/window.png" >&2 || true
        counts_of "$work/window.png" >&2 || true
        exit 1
    fi
    sleep 0.1
done

# Without timestamps and with fixed settings the PNGs come out byte for byte the
# same on every run, so an unchanged picture leaves git clean.
png_options=(-strip -define 'png:exclude-chunks=date,time')
mkdir -p "$OUTPUT/docs" "$OUTPUT/packaging/icons"
"$CONVERT" "$work/window.png" "${png_options[@]}" "$OUTPUT/docs/kolvane.png"
echo "wrote $OUTPUT/docs/kolvane.png"
for size in "${ICON_SIZES[@]}"; do
    filter=Lanczos
    ((size <= SMALL_ICON_MAX)) && filter=Box
    # Rounded corners, transparent outside, as desktop icons have them.
    radius=$(((size * 3 + 8) / 16))
    "$CONVERT" "$work/window.png" -crop "$ICON_CROP" +repage -filter "$filter" \
        -resize "${size}x${size}" -alpha set \
        \( -size "${size}x${size}" xc:none -fill white \
        -draw "roundrectangle 0,0,$((size - 1)),$((size - 1)),$radius,$radius" \) \
        -compose DstIn -composite "${png_options[@]}" "$OUTPUT/packaging/icons/kolvane-${size}.png"
    echo "wrote $OUTPUT/packaging/icons/kolvane-${size}.png"
done
