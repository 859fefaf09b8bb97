#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the browser tests' drivers into node_modules/, exactly as
# package-lock.json pins them, from npm's registry (or npm's cache).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
cd "$KOLVANE_ROOT"
install_packages tools/packages/web-test.txt
npm ci --no-audit --no-fund --prefer-offline --loglevel=error
