#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine without touching the user's own Wine set-up
# or home folder: the prefix, HOME and the XDG folders all live in one state
# folder, by default build/windows/wine (or $KOLVANE_WINE_STATE).
#
#   tools/windows/wine.sh PROGRAM.exe [ARGUMENT...]
#   tools/windows/wine.sh --fresh PROGRAM.exe [ARGUMENT...]
#   tools/windows/wine.sh --stop
#   tools/windows/wine.sh --fresh --unix-status PROGRAM.exe [ARGUMENT...]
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
#
# The exit status is the program's Windows one, which Windows gives its
# parent: every program runs under kolvane_exit_status.exe
# (tools/windows/exit-status), which waits for it and writes that status to
# a file. The status of Wine's own Unix process is not the program's:
# wineserver kills that process with SIGKILL (status 137) when it is still
# exiting one second after the program's last thread ended, which happens
# on a busy machine. Built with the MinGW-w64 toolchain into the state
# folder on first use. --unix-status gives Wine's own status instead, for
# the check that shows the kill (tools/windows/check.sh exit).
#
# Wine's processes start with the address space laid out without
# randomization (setarch -R; their children inherit it). Wine keeps fixed
# addresses below 2 GiB for itself (0x7ffe0000 is Windows' shared user
# data), and the kernel puts a program's heap anywhere in the gigabyte above
# its end: above Wine's loader at 0x7d400000 that heap lands on Wine's
# addresses about once in a thousand starts, and Wine then cannot start the
# program ("failed to map the shared user data", status 1, or
# CreateProcess's error 1359). Without randomization the heap follows the
# loader, every time.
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
# KOLVANE_WINEDEBUG gives Wine's own messages back when a run is looked
# into (err+all, say); they would fail the tests that read the output.
export WINEDEBUG="${KOLVANE_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# How long a shared session outlives its last program, in seconds.
LINGER=120
# Every Windows process starts through this.
fixed_layout=(setarch -R)

# windows_path PATH: the absolute Unix path as Wine's drive Z: names it.
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# exit_with_windows_status STATUS_FILE WINE_STATUS: ends with the status that
# kolvane_exit_status.exe wrote, as Wine maps a Windows status to a Unix one
# (its low byte, or 1 where that is 0 but the status is not). Without one the
# program never ended as a Windows program (it could not start, or Wine
# failed first), and that is a failure whatever Wine's own status.
exit_with_windows_status() {
    local written
    written=$(cat "$1" 2>/dev/null || true)
    if ! [[ "$written" =~ ^[0-9]+$ ]]; then
        echo "wine.sh: the program left no Windows exit status (wine's own status: $2)" >&2
        exit $(($2 == 0 ? 125 : $2))
    fi
    if [ $((written & 255)) -eq 0 ] && [ "$written" -ne 0 ]; then
        exit 1
    fi
    exit $((written & 255))
}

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
launcher="$state/exit-status/kolvane_exit_status.exe"
if [ ! -e "$launcher" ] || [ "$root/tools/windows/exit-status/exit_status.cpp" -nt "$launcher" ]; then
    { cmake -S "$root/tools/windows/exit-status" -B "$state/exit-status" -DCMAKE_BUILD_TYPE=Release \
        --toolchain "$root/cmake/toolchains/mingw-w64-x86_64.cmake" &&
        cmake --build "$state/exit-status"; } >"$state/exit-status.log" 2>&1 </dev/null {lock}>&- 3>&- ||
        { cat "$state/exit-status.log" >&2; echo "wine.sh: cannot build kolvane_exit_status.exe" >&2; exit 1; }
fi
if [ ! -e "$state/prefix.ready" ]; then
    # wineboot reports its progress on stdout and stderr; neither is the
    # program's output.
    # Wine's server and background programs must not hold the lock.
    "${fixed_layout[@]}" wineboot -i >"$state/wineboot.log" 2>&1 </dev/null {lock}>&- 3>&-
    wineserver -w
    touch "$state/prefix.ready"
fi

# The program's errors go to fd 3; the shell's own note of a Wine process
# killed by a signal is not the program's output and goes nowhere.
exec 3>&2
fresh=
if [ "${1:-}" = --fresh ]; then
    fresh=1
    shift
fi
# --unix-status gives the status of Wine's Unix process instead, without
# kolvane_exit_status.exe: the Windows check shows with it why the launcher
# is needed.
unix_status=
if [ -n "$fresh" ] && [ "${1:-}" = --unix-status ]; then
    unix_status=1
    shift
fi
# The launcher hands the program's name to Windows, which reads an absolute
# Unix path as one on the current drive; name its drive.
if [[ "${1:-}" == /* ]]; then
    set -- "$(windows_path "$1")" "${@:2}"
fi

if [ -n "$fresh" ]; then
    exec {lock}>&-
    session=$(mktemp -d "$state/sessions/XXXXXX")
    # The DLLs are never written, so links do; the registry is rewritten in
    # place by each session and is copied. The shared session's wineserver
    # may be saving its registry meanwhile, through a reg*.tmp file that it
    # renames over the hive: a copy of the whole folder at once fails when
    # that file vanishes under it, and cp gives up on a hive replaced while
    # it reads. So the entries are taken one by one, the temporary files
    # left out, and each hive read through one open descriptor, which keeps
    # the old hive or the new one, whole, whatever is renamed meanwhile.
    mkdir "$session/prefix"
    shopt -s nullglob dotglob
    for entry in "$WINEPREFIX"/*; do
        case ${entry##*/} in
            reg*.tmp) ;;
            *.reg) cat "$entry" >"$session/prefix/${entry##*/}" ;;
            *) cp -al "$entry" "$session/prefix/" ;;
        esac
    done
    shopt -u nullglob dotglob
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
    status_file="$session/status"
    wine_status=0
    if [ -n "$unix_status" ]; then
        "${fixed_layout[@]}" wine "$@" </dev/null 2>&3 3>&- &
    else
        KOLVANE_EXIT_STATUS_FILE="$(windows_path "$status_file")" "${fixed_layout[@]}" wine "$launcher" "$@" \
            </dev/null 2>&3 3>&- &
    fi
    program=$!
    { wait "$program"; } 2>/dev/null || wine_status=$?
    program=
    if [ -n "$unix_status" ]; then
        exit "$wine_status"
    fi
    exit_with_windows_status "$status_file" "$wine_status"
fi

# A server started here runs on its own; wineboot then brings up Wine's
# background programs in it. When a server is running already, the first
# command fails and nothing is started.
if wineserver -p"$LINGER" </dev/null >/dev/null 2>&1 {lock}>&- 3>&-; then
    "${fixed_layout[@]}" wine wineboot </dev/null >/dev/null 2>&1 {lock}>&- 3>&-
fi
exec {lock}>&-
status_file=$(mktemp "$state/status.XXXXXX")
trap 'rm -f "$status_file"' EXIT
wine_status=0
{ KOLVANE_EXIT_STATUS_FILE="$(windows_path "$status_file")" "${fixed_layout[@]}" wine "$launcher" "$@" \
    </dev/null 2>&3 3>&-; } 2>/dev/null ||
    wine_status=$?
exit_with_windows_status "$status_file" "$wine_status"
