#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt
# build/release is the quick checks' build too (cmake --workflow --preset
# release). Configured there with its tests, it keeps them: turned off, they
# would no longer be rebuilt, and ctest would go on running their old
# binaries. Only a build without them yet is configured without them, so
# that running the program needs no GoogleTest.
if grep -qx 'KOLVANE_BUILD_TESTS:BOOL=ON' build/release/CMakeCache.txt 2>/dev/null; then
    cmake --preset release >/dev/null
else
    cmake --preset release -DKOLVANE_BUILD_TESTS=OFF -DKOLVANE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build --preset release --target kolvane -j "$(jobs_count)" >/dev/null
exec build/release/app/kolvane "$@"
