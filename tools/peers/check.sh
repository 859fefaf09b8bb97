#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the three forms of the scene that kolvane_peers writes in one peer
# (or, for Embree, that kolvane_embree renders) and fails unless each picture
# has Kolvane's colour classes. Correctness only: the times are
# tools/bench/peers.sh's business.
#
#   tools/peers/check.sh KOLVANE_PEERS tachyon|povray
#   tools/peers/check.sh KOLVANE_PEERS embree KOLVANE_EMBREE
set -euo pipefail
usage() {
    echo "usage: $0 KOLVANE_PEERS tachyon|povray, or $0 KOLVANE_PEERS embree KOLVANE_EMBREE" >&2
    exit 2
}
[ $# -ge 2 ] || usage
tool=$1 peer=$2
case "$peer" in
    tachyon | povray)
        [ $# -eq 2 ] || usage
        if ! command -v "$peer" >/dev/null; then
            echo "$peer is not installed (tools/packages/peers.txt lists it)" >&2
            exit 1
        fi
        ;;
    embree) [ $# -eq 3 ] || usage; embree=$3 ;;
    *) usage ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for form in as-it-stands dim-light cheapest; do
    base=$work/$form
    if [ "$peer" = embree ]; then
        "$embree" "$form" "$base.ppm" 1 >"$base.log" 2>&1 || { cat "$base.log" >&2; exit 1; }
    elif [ "$peer" = tachyon ]; then
        "$tool" scene tachyon "$form" >"$base.dat"
        tachyon "$base.dat" -numthreads 1 -shade_phong -format PPM -o "$base.ppm" \
            >"$base.log" 2>&1 || { cat "$base.log" >&2; exit 1; }
    else
        "$tool" scene povray "$form" >"$base.pov"
        povray "+I$base.pov" "+O$base.ppm" +FP +W280 +H280 +WT1 -MB -A -D -GA \
            >"$base.log" 2>&1 || { cat "$base.log" >&2; exit 1; }
    fi
    printf '%s %s: ' "$peer" "$form"
    "$tool" compare "$base.ppm"
done
