#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything with warnings as errors and runs
# every test: the extra checks in tools/checks/ first, then the CTest suite
# (unit, golden render and real-window tests), whose summary closes the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/*.txt

cmake --preset release -DKOLVANE_BUILD_TESTS=ON -DKOLVANE_BUILD_BENCH=ON -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset release -j "$(jobs_count)"

for check in tools/checks/*.sh; do
    [ -e "$check" ] || continue
    echo "== $check"
    bash "$check"
done

echo "== ctest"
ctest --preset release -j "$(jobs_count)"
