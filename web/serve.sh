#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the web build needs, builds the web preset and serves the
# site on the loopback only, at a fixed port, until Ctrl-C, with the headers
# a host of the page should send (web/serve.py).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"
cd "$KOLVANE_ROOT"
PORT=8280

install_packages tools/packages/web.txt
cmake --preset web >/dev/null
cmake --build --preset web --target web_zip -j "$(jobs_count)"

echo "Kolvane is at http://127.0.0.1:$PORT/ (only on this machine); Ctrl-C stops the server."
exec python3 web/serve.py --bind 127.0.0.1 --directory build/web/site "$PORT"
