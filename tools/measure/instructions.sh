#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the instructions that one renderImage executes, with callgrind, in a
# Release build at -O2. An instruction count repeats exactly from run to run,
# unlike a time, so it can serve as a budget.
#
#   tools/measure/instructions.sh               prints the count
#   tools/measure/instructions.sh --max N       also fails when it exceeds N
#   tools/measure/instructions.sh --annotate    also shows where they go
#
# The build is CMake's RelWithDebInfo of the headless libraries and the
# digest tool: -O2 -DNDEBUG with the project's flags, plus -g, which does not
# change the code but lets callgrind_annotate name the lines. Only the
# render pass is counted: collection is switched on for renderImage alone,
# not for start-up, allocation or the report the digest program prints.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/bench.txt

max=""
annotate=false
while [ $# -gt 0 ]; do
    case "$1" in
        --max) max=$2; shift 2 ;;
        --annotate) annotate=true; shift ;;
        *) echo "usage: $0 [--max N] [--annotate]" >&2; exit 2 ;;
    esac
done

dir=build/exactness/instructions-O2
# RelWithDebInfo is -O2 -g -DNDEBUG, with the project's own flags.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVANE_BUILD_PROGRAM=OFF \
    -DKOLVANE_BUILD_TESTS=OFF -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$dir" --target kolvane_digest -j "$(jobs_count)" >/dev/null

out="$dir/callgrind.out"
rm -f "$out"
valgrind --tool=callgrind --toggle-collect='renderImage(Image&)' --callgrind-out-file="$out" \
    "$dir/known/kolvane_digest" >"$dir/report" 2>"$dir/valgrind.log"

count=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$dir/valgrind.log")
if [ -z "$count" ] || [ "$count" -eq 0 ]; then
    echo "callgrind counted nothing for renderImage; its log follows" >&2
    cat "$dir/valgrind.log" >&2
    exit 1
fi
# pow runs once per lit hit even though the light is black. glibc picks its
# implementation by CPU: the FMA one takes about 15 million instructions
# fewer over the picture than the SSE2 one, so the share is shown apart.
read -r pow_count pow_variant < <(callgrind_annotate --threshold=100 --auto=no "$out" | awk '
    /^ *[0-9,]+ .*:(__ieee754_pow[a-z0-9_]*|pow@@[A-Z0-9_.]*)( |$)/ {
        count = $1
        gsub(",", "", count)
        sum += count
        if (match($0, /__ieee754_pow[a-z0-9_]*/)) variant = substr($0, RSTART, RLENGTH)
    }
    END { print sum + 0, (variant == "" ? "unknown" : variant) }')
echo "renderImage, g++ -O2: $count instructions" \
    "(of which libm's pow, as $pow_variant: $pow_count)"
if $annotate; then
    callgrind_annotate "$out" | head -40
fi
if [ -n "$max" ] && [ "$count" -gt "$max" ]; then
    echo "FAIL: $count instructions exceed the budget of $max" >&2
    echo "      (tools/measure/instructions.sh --annotate shows where they go)" >&2
    exit 1
fi
