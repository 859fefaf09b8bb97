#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves that every way a user, a packager or a porter builds the program
# gives the one picture, byte for byte.
#
# Each row is a CMake build of the headless libraries and the unit tests in
# build/exactness/<name>/, with the compiler, build type and flags a user
# would give CMake, or with one of the Debian cross toolchain files in
# cmake/toolchains/ (run under qemu-user through CMAKE_CROSSCOMPILING_EMULATOR).
# The release row is the release preset's own build in build/release. For
# each, `ctest -L unit` runs the unit tests and the golden render test as that
# build compiled them, and the build's digest tool prints its figures, which
# must equal the known table (tests/golden/known_picture.txt): the rows are
# compared with one another, not trusted on their own assertions alone.
#
# Where a render under qemu is slow (armel is soft-float, half a minute a
# render; mips64el, mipsel, ppc64el and s390x take seconds), a row runs every
# unit test but, of the whole-picture ones, only the golden test that compares
# the digests; its digest report checks the colour counts and sample pixels.
#
# Control rows leave out the exact floating-point flags (KOLVANE_EXACT_FP=OFF)
# on the architectures whose compilers then contract a * b + c into a fused
# multiply-add (arm64, ppc64el, s390x, riscv64), and on i386, which then
# computes on the x87 stack. Their rays digest must differ from the known one,
# which shows that the comparison does catch such arithmetic. On a CPU with
# FMA one native control also contracts with -march=native, and the two unit
# tests that guard the rounding must fail there. A control's picture is
# reported, not required.
#
# Exits non-zero when any build fails, any report differs or a control is not
# caught. Writes the table the README shows to build/exactness/table.md.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

# The release row is the full program's build.
install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/exactness.txt

OUT=build/exactness
KNOWN=tests/golden/known_picture.txt
ARCHITECTURES=(amd64 arm64 armel armhf i386 mips64el mipsel ppc64el s390x riscv64)
CONTROL_ARCHITECTURES=(arm64 i386 ppc64el riscv64 s390x)
# Where one render under qemu takes seconds (half a minute on armel).
SLOW_ARCHITECTURES=(armel mips64el mipsel ppc64el s390x)
# The whole-picture golden tests other than the digests, left out where a
# render is slow.
SLOW_RENDER_TESTS='^(GoldenRenderTest\.(EveryPixel|PixelCounts|SamplePixels|Orientation)|HitCountTest\.ThirtySix)'
# The tests that contracted arithmetic must fail, for the native control.
ROUNDING_TESTS='^(VectorTest\.ProductsAreRoundedBeforeTheyAreSummed|GoldenRenderTest\.DigestsOfThePictureAndItsRays)$'

NAMES=()
declare -A KIND TESTS LABEL ARGS

# add_row NAME KIND TESTS LABEL CMAKE-ARG...
#   KIND: exact (must give the known figures) or control (rays must differ)
#   TESTS: all, fast (all but the slow whole-picture ones), rounding (only
#     the two that contracted arithmetic must fail) or none
#   LABEL: the architecture, compiler and flags, as the README's table shows
add_row() {
    local name=$1
    NAMES+=("$name")
    KIND[$name]=$2
    TESTS[$name]=$3
    LABEL[$name]=$4
    shift 4
    ARGS[$name]=$(printf '%s\n' "$@")
}

# The release preset is the build that tools/test.sh makes and tests, and
# that the package is made with: its row reuses that build when it is there.
add_row release exact all "amd64 | g++ | -O3 (Release, the release preset)" --preset release
for compiler in g++ clang++; do
    case $compiler in
        g++) short=gcc ;;
        clang++) short=clang ;;
    esac
    add_row "$short-O0" exact all "amd64 | $compiler | -O0 (Debug)" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Debug
    add_row "$short-O2" exact all "amd64 | $compiler | -O2" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    [ "$compiler" = g++ ] ||
        add_row "$short-O3" exact all "amd64 | $compiler | -O3 (Release)" \
            -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release
    add_row "$short-O3-native" exact all "amd64 | $compiler | -O3 -march=native" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-march=native
done
# On an amd64 machine the rows above are its amd64 builds; elsewhere amd64
# is cross-built like the others.
HOST_ARCHITECTURE=$(dpkg --print-architecture 2>/dev/null || echo unknown)
for arch in "${ARCHITECTURES[@]}"; do
    [ "$arch" = "$HOST_ARCHITECTURE" ] && continue
    tests=all
    [[ " ${SLOW_ARCHITECTURES[*]} " == *" $arch "* ]] && tests=fast
    add_row "$arch" exact "$tests" "$arch | g++ (cross, qemu-user) | -O3 (Release)" \
        --toolchain "cmake/toolchains/$arch.cmake" -DCMAKE_BUILD_TYPE=Release
done
for arch in "${CONTROL_ARCHITECTURES[@]}"; do
    add_row "$arch-inexact" control none "$arch | g++ (cross, qemu-user) | -O3, KOLVANE_EXACT_FP=OFF" \
        --toolchain "cmake/toolchains/$arch.cmake" -DCMAKE_BUILD_TYPE=Release -DKOLVANE_EXACT_FP=OFF
done
# Contracting needs a CPU with FMA; elsewhere -march=native adds none.
NATIVE_CONTROL=""
if grep -qw fma /proc/cpuinfo 2>/dev/null; then
    NATIVE_CONTROL=gcc-O3-native-contracted
    add_row "$NATIVE_CONTROL" control rounding "amd64 | g++ | -O3 -march=native -ffp-contract=fast" \
        -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DKOLVANE_EXACT_FP=OFF \
        "-DCMAKE_CXX_FLAGS=-march=native -ffp-contract=fast"
fi

# Builds one row in build/exactness/<name> (or its preset's folder) and
# writes its digest report to build/exactness/<name>.report, and ctest's
# verdict and log to <name>.ctest.status and <name>.ctest.log.
build_and_run() {
    local name=$1 dir="$OUT/$1" args
    mapfile -t args <<<"${ARGS[$name]}"
    if [ "${args[0]}" = --preset ]; then
        dir=build/${args[1]}
        [ -e "$dir/CMakeCache.txt" ] || cmake "${args[@]}" -DKOLVANE_WARNINGS_AS_ERRORS=ON
    else
        rm -rf "$dir"
        cmake -S . -B "$dir" -DKOLVANE_BUILD_PROGRAM=OFF -DKOLVANE_WARNINGS_AS_ERRORS=ON "${args[@]}"
    fi
    local filter=()
    case ${TESTS[$name]} in
        none) cmake --build "$dir" --target kolvane_digest ;;
        rounding)
            cmake --build "$dir" --target kolvane_digest math_test app_test
            filter=(-R "$ROUNDING_TESTS")
            ;;
        fast)
            cmake --build "$dir"
            filter=(-E "$SLOW_RENDER_TESTS")
            ;;
        *) cmake --build "$dir" ;;
    esac
    if [ "${TESTS[$name]}" != none ]; then
        # Its verdict is read later, next to the digests, so that a failing
        # test does not hide what the build rendered.
        local status=0
        ctest --test-dir "$dir" -L unit -j "$(jobs_count)" --output-on-failure "${filter[@]}" \
            >"$OUT/$name.ctest.log" 2>&1 || status=$?
        echo "$status" >"$OUT/$name.ctest.status"
    fi
    local command
    mapfile -t command <"$dir/digest-command"
    "${command[@]}" >"$OUT/$name.report"
    if [ ${#command[@]} -eq 1 ]; then
        "${command[@]}" --raw | sha256sum | cut -d' ' -f1 >"$OUT/$name.raw.sha256"
    fi
}

mkdir -p "$OUT"
rm -f "$OUT"/*.done "$OUT"/*.report "$OUT"/*.ctest.* "$OUT"/*.raw.sha256
# Background builds are stopped with the script, also when it fails.
trap 'kill $(jobs -pr) 2>/dev/null || true' EXIT

started=$(date +%s)
# One more row than there are cores keeps the cores busy through each row's
# single-threaded steps (configuring, linking, the digest tool). The slowest
# emulated row starts first.
slots=$(($(jobs_count) + 1))
ordered=(armel)
for name in "${NAMES[@]}"; do
    [ "$name" = armel ] || ordered+=("$name")
done
for name in "${ordered[@]}"; do
    while [ "$(jobs -pr | wc -l)" -ge "$slots" ]; do
        wait -n || true
    done
    # Not under an if: errexit must stay on inside, so that the first failing
    # step ends the build and no .done is written.
    (
        row_started=$(date +%s)
        CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count) build_and_run "$name" >"$OUT/$name.log" 2>&1
        echo $(($(date +%s) - row_started)) >"$OUT/$name.done"
    ) &
done
wait

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

known=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$KNOWN")
known_picture=$(sed -n 's/^picture //p' <<<"$known")
known_rays=$(sed -n 's/^rays //p' <<<"$known")
[ ${#known_picture} -eq 64 ] && [ ${#known_rays} -eq 64 ] || fail "$KNOWN lacks a digest"

table="$OUT/table.md"
{
    echo "| architecture | compiler | flags | unit tests | picture | rays |"
    echo "|---|---|---|---|---|---|"
} >"$table"
printf '%-26s %4s %-8s %-16s %-16s %s\n' build s ctest picture rays verdict
for name in "${NAMES[@]}"; do
    if [ ! -e "$OUT/$name.done" ]; then
        fail "$name did not build or run; the end of its log follows"
        tail -n 40 "$OUT/$name.log"
        continue
    fi
    report=$(cat "$OUT/$name.report")
    picture=$(sed -n 's/^picture //p' <<<"$report")
    rays=$(sed -n 's/^rays //p' <<<"$report")
    tests="-"
    if [ -e "$OUT/$name.ctest.status" ]; then
        tests=$([ "$(cat "$OUT/$name.ctest.status")" -eq 0 ] && echo passed || echo failed)
    fi
    verdict=""
    if [ "${KIND[$name]}" = control ]; then
        if [ "$rays" = "$known_rays" ]; then
            fail "$name, built without the exact floating-point flags, gave the known rays:" \
                "the comparison no longer shows that such arithmetic is caught"
        fi
        if [ "$name" = "$NATIVE_CONTROL" ] && [ "$tests" != failed ]; then
            fail "$name: ctest -L unit passed on contracted arithmetic"
        fi
        verdict="control: rays differ, picture $([ "$picture" = "$known_picture" ] && echo same || echo differs)"
    else
        if [ "$report" != "$known" ]; then
            fail "$name: its figures differ from $KNOWN:"
            diff <(echo "$known") <(echo "$report") || true
        fi
        if [ "$tests" != passed ]; then
            fail "$name: ctest -L unit failed:"
            tail -n 60 "$OUT/$name.ctest.log"
        fi
        # The digest tool's own SHA-256 must agree with sha256sum's.
        raw="$OUT/$name.raw.sha256"
        if [ -e "$raw" ] && [ "$(cat "$raw")" != "$picture" ]; then
            fail "$name: sha256sum of the raw rows is $(cat "$raw"), the report says $picture"
        fi
        verdict=$([ "$report" = "$known" ] && [ "$tests" = passed ] && echo exact || echo FAILED)
    fi
    [ "$tests" = failed ] && [ "${KIND[$name]}" = control ] && tests="failed, as it must"
    printf '%-26s %4s %-8s %-16s %-16s %s\n' "$name" "$(cat "$OUT/$name.done")" "${tests%%,*}" \
        "${picture:0:16}" "${rays:0:16}" "$verdict"
    echo "| ${LABEL[$name]} | $tests | \`${picture:0:8}…\` | \`${rays:0:8}…\` |" >>"$table"
done

echo "exactness matrix: ${#NAMES[@]} builds in $(($(date +%s) - started)) s, $failures failure(s);" \
    "table in $table"
[ "$failures" -eq 0 ]
