#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/home/unchanged_test.sh BUILD
#
# The tests that start other programs (browsers and npm, X servers, Mesa,
# openbox, Wine) leave the user's home as it was: the browser tests of the
# web build, the window tests of BUILD (the ci build), the Windows build's
# unit tests under Wine and the window tests again with the Windows program
# under Wine, run with HOME pointing at a fresh
# folder that holds what a home does. The XDG base folders are named as a
# desktop session may name them, in that home: Mesa takes its cache folder
# from XDG_CACHE_HOME or else from the password database, never from HOME,
# so only thus can a shader cache written by a test show here. Afterwards
# every file and folder in it must be as it was, to the modification time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
cd "$KOLVANE_ROOT"
build=$(cd "$1" && pwd)
scratch="$build/home-test"
home="$scratch/home"
rm -rf "$scratch"
mkdir -p "$home/.cache" "$home/.config" "$home/.local/share" "$home/.local/state"
echo "# the user's own" >"$home/.profile"

listing() {
    find "$home" -printf '%P %y %m %s %T@\n' | LC_ALL=C sort
}
listing >"$scratch/before"

failed=()
run() {
    echo "== HOME=$home $*"
    env -u MESA_SHADER_CACHE_DIR -u npm_config_cache HOME="$home" XDG_CACHE_HOME="$home/.cache" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
        "$@" || failed+=("$*")
}
run ctest --test-dir build/web -L '^browser$' --output-on-failure -j "$(jobs_count)"
run ctest --test-dir "$build/tests/window" -L '^window$' --output-on-failure -j "$(jobs_count)"
run ctest --preset windows --output-on-failure -j "$(jobs_count)"
run bash tools/windows/check.sh window "$build"

listing >"$scratch/after"
if ! diff -u "$scratch/before" "$scratch/after"; then
    echo "home test: the tests changed the home folder (lines with - as it was, + as they left it)" >&2
    exit 1
fi
# A run that failed may not have done all that it should have, so the home
# proves less.
if [ ${#failed[@]} -gt 0 ]; then
    printf 'home test: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "home test: $(wc -l <"$scratch/after") entries, unchanged"
