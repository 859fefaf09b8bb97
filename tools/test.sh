#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test: the ci workflow
# (cmake --workflow --preset ci) configures and builds build/ci with warnings
# as errors and runs its CTest suite, which holds every check as a test (unit,
# golden, window, exactness, lint, sanitize, memcheck, instructions, package,
# windows; docs/testing.md). CTest's summary closes the run and names any
# failing test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/*.txt

CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count)
CTEST_PARALLEL_LEVEL=$(jobs_count)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
cmake --workflow --preset ci
