#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test command as tools/suite/debian.sh runs it inside a fresh root:
# installs every package list, as tools/test.sh does, configures and builds
# the ci preset without the tests that make roots of their own
# (KOLVANE_CI_ROOTS=OFF, so that the run does not start itself again inside)
# and runs its CTest suite with the given ctest arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

SECONDS=0
install_packages tools/packages/*.txt
echo "inside: the package lists installed in ${SECONDS} s"
grep -h '^PRETTY_NAME=' /etc/os-release

CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count)
CTEST_PARALLEL_LEVEL=$(jobs_count)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
cmake --preset ci -DKOLVANE_CI_ROOTS=OFF
cmake --build --preset ci
echo "inside: configured and built in ${SECONDS} s"
ctest --preset ci "$@"
