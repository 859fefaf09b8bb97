#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One renderImage of a -O2 build stays within its instruction budget: the
# value types, the spheres copied by value and the free-function operators
# must cost nothing over a plain rendering of the same arithmetic, which needs
# about 315 million. Callgrind counts instructions, so the figure is repeatable.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../measure/instructions.sh" --max 316000000
