#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bash web/serve.sh [PORT]
#
# Installs what the web build needs, builds the web preset and serves the
# site on the loopback only, at PORT (8280 unless given), until Ctrl-C, with
# the headers a host of the page should send (web/serve.py).
set -euo pipefail
PORT=${1:-8280}
# Checked before the build, which takes minutes, rather than after it.
if [[ $# -gt 1 || ! $PORT =~ ^[0-9]{1,5}$ ]] || ((10#$PORT < 1 || 10#$PORT > 65535)); then
  echo "usage: bash web/serve.sh [PORT], a port from 1 to 65535 (8280 unless given)" >&2
  exit 2
fi
PORT=$((10#$PORT))
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/web.txt
cmake --preset web >/dev/null
cmake --build --preset web --target web_zip -j "$(jobs_count)"

echo "Kolvane is at http://127.0.0.1:$PORT/ (only on this machine); Ctrl-C stops the server."
exec python3 web/serve.py --bind 127.0.0.1 --directory build/web/site "$PORT"
