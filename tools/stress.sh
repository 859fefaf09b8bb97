#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs CTest labels of the ci build round after round on a machine that a
# load of its own oversubscribes, and tells which tests failed in which
# round: how a flake is reproduced, and how a fix for one is shown to hold.
#
#   bash tools/stress.sh [--rounds N] [--load N] [--jobs N] LABEL...
#
#   --rounds N  rounds in a row (default 10)
#   --load N    busy processes beside the tests, stress-ng's CPU workers
#               (default 4 x the processors; 0 for none)
#   --jobs N    CTest's parallel jobs (default: the processors)
#
# For instance `bash tools/stress.sh window windows browser web memcheck
# screenshot setup package`. The labels are the ci build's (`ctest --preset
# ci --print-labels`); the builds a label's tests need run in each round too,
# and are quick once built. It installs what is missing and builds the ci
# preset first, as tools/test.sh does. Each round's output is kept in
# build/stress/<date-time>/round-N.log; the summary counts each test's failures. The
# status is 0 when every round passed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KOLVANE_ROOT"

usage() {
    echo "usage: $0 [--rounds N] [--load N] [--jobs N] LABEL..." >&2
    exit 2
}

rounds=10
load=$((4 * $(nproc)))
jobs=$(nproc)
labels=()
while [ $# -gt 0 ]; do
    case $1 in
        --rounds | --load | --jobs)
            [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || usage
            declare "${1#--}=$2"
            shift 2
            ;;
        -*) usage ;;
        *)
            labels+=("$1")
            shift
            ;;
    esac
done
[ ${#labels[@]} -gt 0 ] && [ "$rounds" -gt 0 ] && [ "$jobs" -gt 0 ] || usage

install_packages tools/packages/*.txt
CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count)
export CMAKE_BUILD_PARALLEL_LEVEL
cmake --preset ci >/dev/null
cmake --build --preset ci >/dev/null

label_pattern="^($(IFS='|'; echo "${labels[*]}"))\$"
logs=build/stress/$(date +%Y%m%d-%H%M%S)

mkdir -p "$logs"

load_pid=
stop_load() {
    if [ -n "$load_pid" ]; then
        kill "$load_pid" 2>/dev/null || true
        wait "$load_pid" 2>/dev/null || true
        load_pid=
    fi
}
trap stop_load EXIT
trap 'exit 143' TERM INT
if [ "$load" -gt 0 ]; then
    # CPU workers at the tests' own priority, each busy all the time.
    stress-ng --cpu "$load" --timeout 0 --quiet >"$logs/stress-ng.log" 2>&1 </dev/null &
    load_pid=$!
fi

echo "stress: labels ${labels[*]}, $rounds rounds, $load busy processes, ctest -j $jobs on $(nproc) processors"
declare -A failures=()
failed_rounds=0
for round in $(seq "$rounds"); do
    log="$logs/round-$round.log"
    started=$(date +%s)
    status=0
    ctest --test-dir build/ci -L "$label_pattern" -j "$jobs" --output-on-failure --no-tests=error \
        </dev/null >"$log" 2>&1 || status=$?
    seconds=$(($(date +%s) - started))
    # CTest lists the failed tests after "The following tests FAILED:", one
    # a line: "<number> - <name> (<why>)".
    mapfile -t failed < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9][0-9]* - \(.*\) ([^()]*)$/\1/p' "$log")
    summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no CTest summary")
    if [ "$status" -eq 0 ]; then
        echo "round $round: passed in $seconds s ($summary)"
        continue
    fi
    failed_rounds=$((failed_rounds + 1))
    echo "round $round: FAILED in $seconds s ($summary), log $log"
    if [ ${#failed[@]} -eq 0 ]; then
        failed=("(ctest itself, status $status)")
    fi
    for test in "${failed[@]}"; do
        echo "    $test"
        failures[$test]=$((${failures[$test]:-0} + 1))
    done
done
stop_load

echo "stress: $((rounds - failed_rounds)) of $rounds rounds passed"
for test in "${!failures[@]}"; do
    echo "    failed in ${failures[$test]} of $rounds rounds: $test"
done
[ "$failed_rounds" -eq 0 ]
