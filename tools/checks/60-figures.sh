#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The figures of docs/how-it-works.md are what the tracer makes today: they are
# regenerated into a scratch folder and must equal the committed ones byte for
# byte, file for file. tools/figures/make.sh fails on its own when the traced
# maps disagree with the picture's known colour counts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

COMMITTED=docs/figures
REGENERATE="bash tools/figures/make.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bash tools/figures/make.sh "$scratch" >/dev/null

stale=()
for fresh in "$scratch"/*; do
    name=$(basename "$fresh")
    if [ ! -f "$COMMITTED/$name" ]; then
        stale+=("$COMMITTED/$name is missing")
    elif ! cmp -s "$fresh" "$COMMITTED/$name"; then
        stale+=("$COMMITTED/$name differs from a fresh one")
    fi
done
for committed in "$COMMITTED"/*; do
    [ -e "$committed" ] || continue
    if [ ! -f "$scratch/$(basename "$committed")" ]; then
        stale+=("$committed is no longer made")
    fi
done

if [ ${#stale[@]} -gt 0 ]; then
    printf 'figures: %s\n' "${stale[@]}" >&2
    echo "figures: regenerate them with '$REGENERATE', look at them and commit $COMMITTED/" >&2
    exit 1
fi
echo "figures: the $(find "$scratch" -type f | wc -l) files in $COMMITTED/ are up to date"
