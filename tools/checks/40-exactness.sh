#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The picture is one exact set of bytes with g++ and clang++ at every
# optimisation level, with -march=native and on aarch64 under qemu-user.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../exactness/matrix.sh"
