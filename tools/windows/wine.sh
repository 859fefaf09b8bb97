#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine without touching the user's own Wine set-up
# or home folder: the prefix, HOME and the XDG folders all live in one state
# folder, by default build/windows/wine (or $KOLVANE_WINE_STATE).
#
#   tools/windows/wine.sh PROGRAM.exe [ARGUMENT...]
#   tools/windows/wine.sh --fresh PROGRAM.exe [ARGUMENT...]
#   tools/windows/wine.sh --stop
#
# The prefix is made on first use, once, also when several runs start at the
# same time. Plain runs share one Wine session; its server and Wine's own
# background programs (services, the desktop) are started on their own,
# without the caller's output pipes, so that nothing of Wine keeps a pipe
# open after the program has ended: CTest and gtest_discover_tests wait for
# that. The session ends two minutes after its last program, or at --stop.
#
# --fresh runs the program in a session of its own, on a copy of the prefix
# that is removed afterwards. Wine's desktop belongs to the X display of the
# session's first window, so programs on different displays (each window
# test has its own Xvfb) cannot share a session.
#
# Wine's own messages are switched off, and so are the helpers that would
# install menu entries or ask to download Mono and Gecko: nothing may wait
# for a user.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
state="${KOLVANE_WINE_STATE:-$root/build/windows/wine}"
mkdir -p "$state/home" "$state/cache" "$state/config" "$state/data" "$state/sessions"
state="$(cd "$state" && pwd)"

export HOME="$state/home"
export XDG_CACHE_HOME="$state/cache"
export XDG_CONFIG_HOME="$state/config"
export XDG_DATA_HOME="$state/data"
export WINEPREFIX="$state/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# How long a shared session outlives its last program, in seconds.
LINGER=120

if [ "${1:-}" = --stop ]; then
    for prefix in "$WINEPREFIX" "$state"/sessions/*/prefix; do
        if [ -d "$prefix" ]; then
            WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
        fi
    done
    rm -rf "$state/sessions"
    exit 0
fi

exec {lock}>"$state/prefix.lock"
flock "$lock"
if [ ! -e "$state/prefix.ready" ]; then
    # wineboot reports its progress on stdout and stderr; neither is the
    # program's output.
    # Wine's server and background programs must not hold the lock.
    wineboot -i >"$state/wineboot.log" 2>&1 </dev/null {lock}>&-
    wineserver -w
    touch "$state/prefix.ready"
fi

if [ "${1:-}" = --fresh ]; then
    shift
    exec {lock}>&-
    session=$(mktemp -d "$state/sessions/XXXXXX")
    # The DLLs are never written, so links do; the registry is rewritten in
    # place by each session and is copied.
    cp -al "$WINEPREFIX" "$session/prefix"
    for hive in "$session"/prefix/*.reg; do
        cp --remove-destination "$WINEPREFIX/$(basename "$hive")" "$hive"
    done
    export WINEPREFIX="$session/prefix"
    program=
    # shellcheck disable=SC2317 # runs from the EXIT trap
    end_session() {
        if [ -n "$program" ]; then
            kill "$program" 2>/dev/null || true
        fi
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        rm -rf "$session"
    }
    trap end_session EXIT
    trap 'exit 143' TERM INT
    status=0
    wine "$@" </dev/null &
    program=$!
    wait "$program" || status=$?
    program=
    exit "$status"
fi

# A server started here runs on its own; wineboot then brings up Wine's
# background programs in it. When a server is running already, the first
# command fails and nothing is started.
if wineserver -p"$LINGER" </dev/null >/dev/null 2>&1 {lock}>&-; then
    wine wineboot </dev/null >/dev/null 2>&1 {lock}>&-
fi
exec {lock}>&-
# Now and then Wine's loader dies at the program's exit, after the program
# has done all its work, with glibc's "Inconsistency detected by ld.so:
# dl-fini.c" and status 127 (seen with Wine 8.0 while another Wine session
# was starting). Such a run is repeated once; its output is held back until
# the run that counts, so that a listing of tests is never printed twice.
output=$(mktemp) errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
for attempt in 1 2; do
    status=0
    wine "$@" </dev/null >"$output" 2>"$errors" || status=$?
    if [ "$status" -ne 127 ] || ! grep -q 'Inconsistency detected by ld.so' "$errors" || [ "$attempt" = 2 ]; then
        break
    fi
done
cat "$output"
cat "$errors" >&2
exit "$status"
