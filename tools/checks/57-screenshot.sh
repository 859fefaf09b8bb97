#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's picture and the icons are what tools/screenshot.sh makes from
# the real window: two fresh captures give the same bytes as each other and as
# the committed files.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

fail() {
    echo "screenshot check: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for run in first second; do
    bash tools/screenshot.sh "$scratch/$run" >"$scratch/$run.log" 2>&1 || {
        cat "$scratch/$run.log" >&2
        fail "tools/screenshot.sh failed"
    }
done

files=(docs/kolvane.png)
for size in "${ICON_SIZES[@]}"; do
    files+=("packaging/icons/kolvane-$size.png")
done
[ "$(cd "$scratch/first" && find . -type f | sort)" = "$(printf './%s\n' "${files[@]}" | sort)" ] ||
    fail "tools/screenshot.sh wrote other files than ${files[*]}: $(cd "$scratch/first" && find . -type f)"
for file in "${files[@]}"; do
    cmp "$scratch/first/$file" "$scratch/second/$file" ||
        fail "two runs of tools/screenshot.sh give different $file"
    cmp "$scratch/first/$file" "$file" ||
        fail "$file is not what tools/screenshot.sh makes from the window; run it and commit the result"
done
echo "screenshot check: ${#files[@]} files regenerate byte for byte"
