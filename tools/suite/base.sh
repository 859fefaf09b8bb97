#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes build/suite/<suite>.tar, the minimal root of a Debian suite
# (bookworm, trixie) that the suite tests unpack afresh for each run:
# debootstrap --variant=minbase from apt's own mirror. It keeps an existing
# tarball; remove it to bootstrap again.
#
#     bash tools/suite/base.sh SUITE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
source "$KOLVANE_ROOT/tools/suite/root.sh"
[ $# -eq 1 ] || { echo "usage: $0 SUITE" >&2; exit 2; }
install_packages "$KOLVANE_ROOT/tools/packages/suite.txt"
root_as_root "$0" "$@"

SECONDS=0
base=$(suite_base "$1")
suite_hand_back
echo "$1: $(du -h "$base" | cut -f1) in ${base#"$KOLVANE_ROOT"/}, ${SECONDS} s"
