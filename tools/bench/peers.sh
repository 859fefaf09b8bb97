#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kolvane side by side with two general-purpose ray tracers from Debian,
# Tachyon and POV-Ray, and with Embree's ray tracing kernels, rendering the
# same picture: 280 x 280, one ray a pixel, up to 50 hits, one thread, all on
# one processor.
#
#   tools/bench/peers.sh [--rounds N] [--cpu C]
#
# The scene is written for each peer by kolvane_peers from Kolvane's own
# constants (kolvane_embree builds it in Embree from them), in three forms:
# as it stands (Kolvane's black light), with a dim light that no renderer can
# skip, and the cheapest scene with the same picture (no light, no diffuse
# term, no highlight). Each peer's picture must
# put at least 99% of the pixels in Kolvane's colour class, or its time is
# not compared at all.
#
# Each round runs Kolvane's render benchmark and then every peer and form once,
# so that a change in the machine's speed reaches all of them alike; each
# figure is the minimum over the rounds. The dim light is compared with
# Kolvane's render of the same dim light (renderImage/dim_light), so that
# both sides do the light's work; the other two forms with Kolvane's own
# scene, whose black light it skips. The times are of the render alone,
# as each program reports it: Google Benchmark's time of renderImage,
# Tachyon's "Ray Tracing Time", POV-Ray's "Trace Time" and kolvane_embree's
# faster of its single rays and packets of 16, all of them elapsed time on
# the one processor. Start-up, parsing, the scene's build and writing the
# image are left out for all of them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

rounds=7
cpu=$(($(jobs_count) - 1))
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --cpu) cpu=$2; shift 2 ;;
        *) echo "usage: $0 [--rounds N] [--cpu C]" >&2; exit 2 ;;
    esac
done
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]] || ! [[ "$cpu" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [--rounds N] [--cpu C]" >&2
    exit 2
fi

install_packages tools/packages/bench.txt tools/packages/peers.txt
build=build/bench-peers
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOLVANE_BUILD_TESTS=OFF \
    -DKOLVANE_BUILD_PROGRAM=OFF -DKOLVANE_BUILD_BENCH=ON -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" --target kolvane_bench kolvane_peers kolvane_embree -j "$(jobs_count)" >/dev/null
peers_tool=$build/tools/peers/kolvane_peers
embree_tool=$build/tools/peers/kolvane_embree
work=$build/peers
mkdir -p "$work"
pin=(taskset -c "$cpu")

forms=(as-it-stands dim-light cheapest)
peers=(tachyon povray embree)

# render PEER FORM: renders that form once into $work/PEER-FORM.ppm and
# prints the render time in seconds, as the peer reports it.
render() {
    local peer=$1 form=$2 base=$work/$1-$2
    if [ "$peer" = embree ]; then
        "${pin[@]}" "$embree_tool" "$form" "$base.ppm" 1 >"$base.log" 2>&1
        sed -n 's/.*fastest \([0-9.]*\) ms$/\1/p' "$base.log" | awk '{ printf "%.6f\n", $1 / 1000 }'
    elif [ "$peer" = tachyon ]; then
        "${pin[@]}" tachyon "$base.dat" -numthreads 1 -shade_phong -format PPM \
            -o "$base.ppm" >"$base.log" 2>&1
        sed -n 's/^ *Ray Tracing Time: *\([0-9.]*\) seconds.*/\1/p' "$base.log"
    else
        "${pin[@]}" povray "+I$base.pov" "+O$base.ppm" +FP +W280 +H280 +WT1 -MB -A -D +GS \
            >"$base.log" 2>&1
        sed -n 's/^ *Trace Time:.*(\([0-9.]*\) seconds).*/\1/p' "$base.log"
    fi
}

# kolvane BENCHMARK: one run of that render benchmark (renderImage or
# renderImage/dim_light); prints its time in seconds.
kolvane() {
    "${pin[@]}" "$build/bench/kolvane_bench" --benchmark_filter="^$1\$" \
        --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="\"$1\"" '$1 == name { printf "%.6f\n", $3 / 1000 }'
}

declare -A best agreement
for peer in "${peers[@]}"; do
    for form in "${forms[@]}"; do
        ext=dat
        [ "$peer" = povray ] && ext=pov
        [ "$peer" = embree ] || "$peers_tool" scene "$peer" "$form" >"$work/$peer-$form.$ext"
        render "$peer" "$form" >/dev/null
        if agreement[$peer-$form]=$("$peers_tool" compare "$work/$peer-$form.ppm"); then
            best[$peer-$form]=""
        else
            best[$peer-$form]=refused
        fi
    done
done

keep_minimum() {
    local key=$1 value=$2
    if [ -z "$value" ]; then
        echo "no time in the output of $key; see $work/$key.log" >&2
        exit 1
    fi
    if [ -z "${best[$key]:-}" ] || awk -v a="$value" -v b="${best[$key]}" 'BEGIN { exit !(a < b) }'; then
        best[$key]=$value
    fi
}

for ((round = 1; round <= rounds; round++)); do
    keep_minimum kolvane "$(kolvane renderImage)"
    keep_minimum kolvane-dim-light "$(kolvane renderImage/dim_light)"
    for peer in "${peers[@]}"; do
        for form in "${forms[@]}"; do
            [ "${best[$peer-$form]}" = refused ] && continue
            keep_minimum "$peer-$form" "$(render "$peer" "$form")"
        done
    done
done

echo "$(date -u +%Y-%m-%d), $(lscpu | sed -n 's/^Model name: *//p' | head -1), processor $cpu," \
    "minimum of $rounds rounds"
printf 'Kolvane renderImage: %.1f ms, with the dim light: %.1f ms\n' \
    "$(awk -v s="${best[kolvane]}" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="${best[kolvane-dim-light]}" 'BEGIN { print s * 1000 }')"
printf '%-8s %-13s %9s %8s  %s\n' peer scene time ratio "colour classes"
for peer in "${peers[@]}"; do
    for form in "${forms[@]}"; do
        key=$peer-$form
        if [ "${best[$key]}" = refused ]; then
            printf '%-8s %-13s %9s %8s  %s\n' "$peer" "$form" - - \
                "not the same picture, no ratio: ${agreement[$key]}"
            continue
        fi
        own=kolvane
        [ "$form" = dim-light ] && own=kolvane-dim-light
        awk -v p="$peer" -v f="$form" -v t="${best[$key]}" -v k="${best[$own]}" \
            -v a="${agreement[$key]%% of*}" \
            'BEGIN { printf "%-8s %-13s %6.1f ms %7.2fx  %s the same\n", p, f, t * 1000, t / k, a }'
    done
done
