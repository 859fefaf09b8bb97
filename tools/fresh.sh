#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a fresh machine: unpacks a new minimal root of Debian 12,
# or of the suite --suite names (tools/suite/root.sh, whose tarball stays in
# build/suite/), clones this checkout's committed HEAD into /home/project
# there and runs COMMAND in it with bash, as root, in a clean environment and
# with no standard input: what a new user who follows the README has. It
# prints the command's last lines and its status, and ends with that status.
#
#     bash tools/fresh.sh [--suite bookworm|trixie] [--lines N] 'COMMAND'
#
# The whole output is build/suite/fresh-<suite>-<pid>.log. Like the suite tests,
# it sees only what is committed, and needs root (chroot, mount), through
# sudo when not root. The root is removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$KOLVANE_ROOT/tools/suite/root.sh"

usage() {
    echo "usage: $0 [--suite bookworm|trixie] [--lines N] 'COMMAND'" >&2
    exit 2
}
suite=bookworm lines=20
arguments=("$@")
while [ $# -gt 1 ]; do
    case $1 in
        --suite) suite=$2 ;;
        --lines) lines=$2 ;;
        *) usage ;;
    esac
    shift 2
done
if [ $# -ne 1 ] || [ -z "$1" ]; then
    usage
fi
case $suite in
    bookworm | trixie) ;;
    *) echo "$0: no such suite: $suite (bookworm is Debian 12, trixie Debian 13)" >&2; exit 2 ;;
esac
[[ $lines =~ ^[0-9]+$ ]] || { echo "$0: --lines takes a number, not $lines" >&2; exit 2; }
command=$1
install_packages "$KOLVANE_ROOT/tools/packages/suite.txt"
root_as_root "$0" "${arguments[@]}"

trap root_leave EXIT
trap 'exit 143' TERM INT
root_enter "$suite"
commit=$(root_clone_head)
# Named after this run, so that two runs at once keep their own.
log=$SUITE_DIR/fresh-$suite-$$.log
echo "fresh $suite root, $commit: $command"
SECONDS=0
status=0
# In the background, so that a TERM or Ctrl-C ends it at once: the EXIT
# trap then ends what runs in the root and removes it.
root_run "cd /home/project && $command" >"$log" 2>&1 &
wait $! || status=$?
tail -n "$lines" "$log"
echo "fresh $suite root: exit $status after ${SECONDS} s; the whole output is ${log#"$KOLVANE_ROOT"/}"
exit "$status"
