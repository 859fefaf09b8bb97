#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the headless render with every toolchain a user may build with and
# proves that they all produce the same picture, byte for byte.
#
# Each build compiles the program's own sources with plain compiler calls into
# build/exactness/<name>/ and runs tools/exactness/digest.cpp, which prints a
# digest of the picture, a digest of the primary rays' doubles, the colour
# counts and sample pixels. The native builds also run the GoogleTest golden
# render test. Then the reports are compared with one another and with the
# expected picture, so no build is trusted on its own assertions alone.
#
# The aarch64 builds run under qemu-user. aarch64 has fused multiply-add in
# its base instruction set and GCC contracts a * b + c into it unless told
# not to, so one more aarch64 build leaves out -ffp-contract=off on purpose:
# its rays must differ, which shows that the comparison does catch contracted
# arithmetic. (Its picture happens to survive; it is reported, not required.)
#
# Exits non-zero when any build fails, any report differs or a count is off.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/exactness.txt

OUT=build/exactness
AARCH64_SYSROOT=/usr/aarch64-linux-gnu

# The digest of the one correct picture: the packed rows, bottom row first,
# 235,200 bytes. The counts and pixels below are the ones the picture is
# known by; the digest pins every other byte too.
EXPECTED_PICTURE=2c2f17a76505baf4bf0deafc7a29642e653bedec1c2fd96f90a481bd0b3b0611
# The primary rays' doubles with the operations in their fixed order. Most
# reorderings (a dot product summed the other way round, say) leave the
# picture as it is but change these.
EXPECTED_RAYS=02cc249086b960333ef9679f14cbad8839fa9119ca1dcf00ffdc1fada47c740d
EXPECTED_DETAILS="count 0,0,0 1317
count 64,64,64 10102
count 255,255,255 7878
pixel 140,140 64,64,64
pixel 0,0 0,128,128
pixel 140,279 0,0,0
pixel 1,59 0,255,255"

# The same language mode and warnings as the CMake build; -ffp-contract=off is
# part of each build's own flags so that the control build can leave it out.
COMMON_FLAGS=(-std=c++17 -Wall -Wextra -Wpedantic)

# name | compiler | how it runs | flags
BUILDS=(
    "gcc-O0|g++|native|-O0 -ffp-contract=off"
    "gcc-O2|g++|native|-O2 -DNDEBUG -ffp-contract=off"
    "gcc-O3|g++|native|-O3 -DNDEBUG -ffp-contract=off"
    "gcc-O3-native|g++|native|-O3 -DNDEBUG -march=native -ffp-contract=off"
    "clang-O0|clang++|native|-O0 -ffp-contract=off"
    "clang-O2|clang++|native|-O2 -DNDEBUG -ffp-contract=off"
    "clang-O3|clang++|native|-O3 -DNDEBUG -ffp-contract=off"
    "clang-O3-native|clang++|native|-O3 -DNDEBUG -march=native -ffp-contract=off"
    "aarch64-gcc-O2|aarch64-linux-gnu-g++|qemu|-O2 -DNDEBUG -ffp-contract=off"
    "aarch64-gcc-O3|aarch64-linux-gnu-g++|qemu|-O3 -DNDEBUG -ffp-contract=off"
)
CONTROL="aarch64-gcc-O2-contracted|aarch64-linux-gnu-g++|qemu|-O2 -DNDEBUG"

# Builds one configuration and writes its digest report to <dir>/report and,
# for native builds, the golden test's output to <dir>/golden.log.
build_and_run() {
    local name compiler runner flags dir
    IFS='|' read -r name compiler runner flags <<<"$1"
    dir="$OUT/$name"
    rm -rf "$dir"
    mkdir -p "$dir"
    local objects=() object
    for source in "${HEADLESS_SOURCES[@]}"; do
        object="$dir/$(basename "${source%.cpp}").o"
        # shellcheck disable=SC2086 # the flags are a word list on purpose
        "$compiler" "${COMMON_FLAGS[@]}" $flags "${HEADLESS_INCLUDES[@]}" -c "$source" -o "$object"
        objects+=("$object")
    done
    # shellcheck disable=SC2086
    "$compiler" "${COMMON_FLAGS[@]}" $flags "${HEADLESS_INCLUDES[@]}" tools/exactness/digest.cpp \
        "${objects[@]}" -o "$dir/digest"

    if [ "$runner" = qemu ]; then
        # qemu-aarch64 refuses anything but an aarch64 binary.
        qemu-aarch64 -L "$AARCH64_SYSROOT" "$dir/digest" >"$dir/report"
    else
        "$dir/digest" >"$dir/report"
        "$dir/digest" --raw | sha256sum | cut -d' ' -f1 >"$dir/raw.sha256"
        # shellcheck disable=SC2086
        "$compiler" "${COMMON_FLAGS[@]}" $flags "${HEADLESS_INCLUDES[@]}" tests/app/render_test.cpp \
            "${objects[@]}" -lgtest_main -lgtest -pthread -o "$dir/golden_test"
        # Its verdict is read later, next to the digests, so that a failing
        # test does not hide what the build rendered.
        if "$dir/golden_test" --gtest_brief=1 >"$dir/golden.log" 2>&1; then
            echo 0 >"$dir/golden.status"
        fi
    fi
}

field() {
    sed -n "s/^$1 //p" "$2"
}

mkdir -p "$OUT"
rm -f "$OUT"/*.status
# Background builds are stopped with the script, also when it fails.
trap 'kill $(jobs -pr) 2>/dev/null || true' EXIT

started=$(date +%s)
slots=$(jobs_count)
for build in "${BUILDS[@]}" "$CONTROL"; do
    while [ "$(jobs -pr | wc -l)" -ge "$slots" ]; do
        wait -n || true
    done
    name=${build%%|*}
    # Not under an if: errexit must stay on inside, so that the first failing
    # step ends the build and no status is written.
    (
        build_and_run "$build" >"$OUT/$name.log" 2>&1
        echo 0 >"$OUT/$name.status"
    ) &
done
wait

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

printf '%-26s %-64s %s\n' build "picture sha256 (packed rows, bottom row first)" "rays sha256 (first 16)"
for build in "${BUILDS[@]}" "$CONTROL"; do
    IFS='|' read -r name _ runner _ <<<"$build"
    dir="$OUT/$name"
    if [ ! -e "$OUT/$name.status" ]; then
        fail "$name did not build or run; its log follows"
        cat "$OUT/$name.log"
        continue
    fi
    picture=$(field picture "$dir/report")
    rays=$(field rays "$dir/report")
    printf '%-26s %-64s %s\n' "$name" "$picture" "${rays:0:16}"

    if [ "$build" = "$CONTROL" ]; then
        if [ "$rays" = "$EXPECTED_RAYS" ]; then
            fail "$name, built without -ffp-contract=off, gave the same rays as the others:" \
                "the comparison no longer shows that contracted arithmetic is caught"
        fi
        echo "  (control: contracted, its rays differ as they must; its picture is" \
            "$([ "$picture" = "$EXPECTED_PICTURE" ] && echo "the same" || echo "different"))"
        continue
    fi

    [ "$picture" = "$EXPECTED_PICTURE" ] || fail "$name: picture digest $picture, expected $EXPECTED_PICTURE"
    [ "$rays" = "$EXPECTED_RAYS" ] || fail "$name: rays digest $rays, expected $EXPECTED_RAYS"
    details=$(grep -E '^(count|pixel) ' "$dir/report" || true)
    if [ "$details" != "$EXPECTED_DETAILS" ]; then
        fail "$name: counts or sample pixels are off:"
        diff <(echo "$EXPECTED_DETAILS") <(echo "$details") || true
    fi
    if [ "$runner" = native ]; then
        # The digest program's own SHA-256 must agree with sha256sum's.
        [ "$(cat "$dir/raw.sha256")" = "$picture" ] ||
            fail "$name: sha256sum of the raw rows is $(cat "$dir/raw.sha256"), the report says $picture"
        if [ ! -e "$dir/golden.status" ]; then
            fail "$name: the golden render test failed:"
            cat "$dir/golden.log"
        fi
    fi
done

echo "exactness matrix: ${#BUILDS[@]} builds and 1 control in $(($(date +%s) - started)) s," \
    "$failures failure(s)"
[ "$failures" -eq 0 ]
