#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt
cmake --preset release -DKOLVANE_BUILD_TESTS=OFF -DKOLVANE_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target kolvane -j "$(jobs_count)" >/dev/null
exec build/release/app/kolvane "$@"
