#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/kolvane.png (the README's picture) and the menu icons in
# packaging/icons/ from the real program: kolvane_screenshot (tools/pictures/)
# opens the window in a private Xvfb server, waits until it shows the
# finished picture, reads it back from the screen and makes the icons from
# that capture with the project's own code. Run it after a change that
# alters the picture, look at the PNGs and commit them; the test
# screenshot.committed (label screenshot) fails until then.
#
#     bash tools/screenshot.sh [FOLDER]
#
# With a FOLDER it writes docs/ and packaging/icons/ under that folder
# instead of the checkout.
#
# It builds in build/release, the release preset's build with its tests: the
# tool uses the window tests' X harness.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
OUTPUT=$(realpath -m "${1:-$KOLVANE_ROOT}")
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/window.txt

if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release --target kolvane_screenshot -j "$(jobs_count)" >/dev/null
build/release/tools/pictures/kolvane_screenshot write "$OUTPUT"
