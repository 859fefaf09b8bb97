#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the browser tests' drivers into node_modules/, exactly as
# package-lock.json pins them, from npm's registry (or npm's cache). The
# cache, npm's logs and its other state are kept in build/npm, not in ~/.npm.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
cd "$KOLVANE_ROOT"
install_packages tools/packages/web-test.txt
export npm_config_cache="$KOLVANE_ROOT/build/npm" npm_config_update_notifier=false
npm ci --no-audit --no-fund --prefer-offline --loglevel=error
