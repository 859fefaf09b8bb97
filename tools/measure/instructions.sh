#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the instructions that one renderImage executes, with callgrind, in a
# Release build at -O2. An instruction count repeats exactly from run to run,
# unlike a time, so it can serve as a budget.
#
#   tools/measure/instructions.sh               prints the count
#   tools/measure/instructions.sh --max N       also fails when it exceeds N
#   tools/measure/instructions.sh --annotate    also shows where they go
#   tools/measure/instructions.sh --built ...   counts the instructions
#       preset's build as it is, without building it first (the test
#       instructions.budget, whose fixture builds it)
#
# The build is the instructions preset (build/instructions): CMake's
# RelWithDebInfo of the headless libraries and the digest tool, -O2 -DNDEBUG
# with the project's flags, plus -g, which does not change the code but lets
# callgrind_annotate name the lines. The budget the test holds it to is
# KOLVANE_INSTRUCTION_BUDGET in cmake/ci.cmake. Only the
# render pass is counted: collection is switched on for renderImage alone,
# not for start-up, allocation or the report the digest program prints.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/bench.txt

max=""
annotate=false
build=true
while [ $# -gt 0 ]; do
    case "$1" in
        --max) max=$2; shift 2 ;;
        --annotate) annotate=true; shift ;;
        --built) build=false; shift ;;
        *) echo "usage: $0 [--max N] [--annotate] [--built]" >&2; exit 2 ;;
    esac
done

dir=build/instructions
if $build; then
    cmake --preset instructions >/dev/null
    cmake --build --preset instructions -j "$(jobs_count)" >/dev/null
fi
[ -x "$dir/known/kolvane_digest" ] || { echo "no $dir/known/kolvane_digest" >&2; exit 1; }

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
# pow runs once per lit hit of a light that is not black. glibc picks its
# implementation by CPU, so its share, if any, is shown apart.
read -r pow_count pow_variant < <(callgrind_annotate --threshold=100 --auto=no "$out" | awk '
    /^ *[0-9,]+ .*:(__ieee754_pow[a-z0-9_]*|pow@@[A-Z0-9_.]*)( |$)/ {
        count = $1
        gsub(",", "", count)
        sum += count
        if (match($0, /__ieee754_pow[a-z0-9_]*/)) variant = substr($0, RSTART, RLENGTH)
    }
    END { print sum + 0, (variant == "" ? "unknown" : variant) }')
if [ "$pow_count" -eq 0 ]; then
    # The fixed scene's light is black, so its terms are skipped.
    echo "renderImage, g++ -O2: $count instructions (none of them pow's)"
else
    echo "renderImage, g++ -O2: $count instructions" \
        "(of which libm's pow, as $pow_variant: $pow_count)"
fi
if $annotate; then
    callgrind_annotate "$out" | head -40
fi
if [ -n "$max" ] && [ "$count" -gt "$max" ]; then
    echo "FAIL: $count instructions exceed the budget of $max" >&2
    echo "      (tools/measure/instructions.sh --annotate shows where they go)" >&2
    exit 1
fi
