#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The quicker checks: installs what is missing (tools/packages/run.txt and
# check.txt), then builds the release preset in build/release with its unit
# and window tests and runs them (cmake --workflow --preset release). The
# whole of the tests is tools/test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/check.txt

CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count)
CTEST_PARALLEL_LEVEL=$(jobs_count)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
cmake --workflow --preset release
