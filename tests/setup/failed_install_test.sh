#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/setup/failed_install_test.sh SUITE: tools/setup.sh's install_packages
# in a fresh root of the Debian suite (tools/suite/root.sh), as root there,
# with an apt-get that fails, in a script with set -euo pipefail as
# tools/run.sh and tools/test.sh are, on a list that names a package of a foreign
# architecture, as package-arm64.txt does. A failed install must leave
# dpkg's foreign architectures as they were, end with apt-get's status and
# say what became of the architecture:
#
#   update   arm64 not there before; apt-get update fails: arm64 is removed
#   install  arm64 not there before; apt-get install fails: arm64 is removed
#   present  arm64 there before; apt-get update fails: arm64 stays
#
# It tests the working tree's tools/setup.sh, copied into the root. It needs
# root (chroot, mount), through sudo when not root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
source "$KOLVANE_ROOT/tools/suite/root.sh"
[ $# -eq 1 ] || { echo "usage: $0 SUITE" >&2; exit 2; }
install_packages "$KOLVANE_ROOT/tools/packages/suite.txt"
root_as_root "$0" "$@"
suite=$1

failures=0
fail() {
    echo "failed install on $suite, case $1: $2" >&2
    failures=$((failures + 1))
}

trap root_leave EXIT
trap 'exit 143' TERM INT
root_enter "$suite"
mkdir -p "$ROOT/home/project/tools" "$ROOT/home/project/packaging/icons"
cp "$KOLVANE_ROOT/tools/setup.sh" "$ROOT/home/project/tools/"
# apt-get as a broken mirror or a full disk leaves it: the step that
# FAIL_AT names fails with apt's status 100, the other does nothing. It
# comes first on the root's PATH, before /usr/bin/apt-get.
cat >"$ROOT/usr/local/bin/apt-get" <<'EOF'
#!/bin/sh
for argument in "$@"; do
    if [ "$argument" = "$FAIL_AT" ]; then
        echo "E: apt-get $FAIL_AT fails on purpose" >&2
        exit 100
    fi
done
EOF
chmod 755 "$ROOT/usr/local/bin/apt-get"
echo 'kolvane-absent-package:arm64' >"$ROOT/tmp/packages.txt"

removed="tools/run.sh: removed the architecture arm64 again, which it had added to dpkg for the install."
# case: FAIL_AT, whether arm64 is there before
for case in update:update:no install:install:no present:update:yes; do
    IFS=: read -r name fail_at present <<<"$case"
    root_run 'for arch in $(dpkg --print-foreign-architectures); do dpkg --remove-architecture "$arch"; done'
    [ "$present" = no ] || root_run 'dpkg --add-architecture arm64'
    before=$(root_run 'dpkg --print-foreign-architectures')
    status=0
    root_run "cd /home/project && FAIL_AT=$fail_at bash -c 'set -euo pipefail; source tools/setup.sh; install_packages /tmp/packages.txt' tools/run.sh" \
        >"$ROOT/tmp/output" 2>&1 || status=$?
    after=$(root_run 'dpkg --print-foreign-architectures')
    echo "-- $name: status $status, foreign architectures '${before//$'\n'/ }' before, '${after//$'\n'/ }' after"
    sed 's/^/   /' "$ROOT/tmp/output"
    [ "$status" -eq 100 ] || fail "$name" "status $status, not apt-get's 100"
    [ "$after" = "$before" ] || fail "$name" "the foreign architectures were '$before', are '$after'"
    grep -qxF "tools/run.sh: the install failed (apt-get status 100)." "$ROOT/tmp/output" ||
        fail "$name" "no message that the install failed"
    if [ "$present" = no ]; then
        grep -qxF "$removed" "$ROOT/tmp/output" || fail "$name" "no message that arm64 was removed"
    elif grep -q 'architecture arm64' "$ROOT/tmp/output"; then
        fail "$name" "a message about arm64, which was there before"
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "failed install on $suite: every case left dpkg's architectures as they were"
