#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the test suite on a fresh machine of another Debian suite: unpacks a
# new minimal root of it (tools/suite/root.sh), clones this checkout's
# committed HEAD into it and runs tools/suite/inside.sh there, which installs
# every package list as the test command does, builds the ci preset without
# the tests that make roots of their own, and runs its CTest suite with the
# given ctest arguments (a label or name selection).
#
#     bash tools/suite/debian.sh SUITE SECONDS [CTEST ARGUMENT...]
#
# SECONDS bounds the run inside, so that it ends (and its root is unmounted
# and removed) before CTest's own timeout of the test. The whole output is
# build/suite/<suite>.log; its last lines are printed.
#
# It tests what is committed, not the working tree: like CI and a new
# user, it sees only the files that git has, without build/, node_modules/
# or anything a run here left behind, so a file not added fails here too.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
source "$KOLVANE_ROOT/tools/suite/root.sh"
[ $# -ge 2 ] || { echo "usage: $0 SUITE SECONDS [CTEST ARGUMENT...]" >&2; exit 2; }
install_packages "$KOLVANE_ROOT/tools/packages/suite.txt"
root_as_root "$0" "$@"
suite=$1 seconds=$2
shift 2

trap root_leave EXIT
trap 'exit 143' TERM INT
root_enter "$suite"
commit=$(root_clone_head)

log=$SUITE_DIR/$suite.log
echo "$suite: $commit in ${ROOT#"$KOLVANE_ROOT"/}, ctest $*"
SECONDS=0
status=0
root_run "cd /home/project && timeout -k 30 $seconds bash tools/suite/inside.sh $(printf '%q ' "$@")" \
    >"$log" 2>&1 || status=$?
tail -n 40 "$log"
echo "$suite: exit $status after ${SECONDS} s; the whole output is ${log#"$KOLVANE_ROOT"/}"
exit "$status"
