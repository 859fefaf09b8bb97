#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails on any clang-format difference or clang-tidy finding in the project's
# own C++ files: every *.cpp and *.h under the source folders, committed or
# not, so files added later are checked without changing this script.
#
# clang-tidy takes the compile commands of build/release, which tools/test.sh
# configures (KOLVANE_LINT_BUILD_DIR picks another build). Headers are checked
# through the .cpp files that include them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"
# The compile databases hold physical paths.
ROOT=$(pwd -P)

SOURCE_DIRS=(math scene tracer app tests bench tools)
DATABASE_DIR=${KOLVANE_LINT_BUILD_DIR:-build/release}

fail() {
    echo "lint: $*" >&2
    exit 1
}

existing_dirs=()
for dir in "${SOURCE_DIRS[@]}"; do
    [ -d "$dir" ] && existing_dirs+=("$dir")
done
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
        "${existing_dirs[@]/%//*.cpp}" "${existing_dirs[@]/%//*.h}" |
        while read -r f; do [ -f "$f" ] && echo "$f"; done | sort -u)
else
    mapfile -t files < <(find "${existing_dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
[ ${#files[@]} -gt 0 ] || fail "found no C++ files under ${SOURCE_DIRS[*]}"

echo "lint: clang-format on ${#files[@]} files"
if ! clang-format --dry-run --Werror "${files[@]}"; then
    fail "the files above differ from .clang-format; run: clang-format -i <file>"
fi

[ -f "$DATABASE_DIR/compile_commands.json" ] ||
    fail "no $DATABASE_DIR/compile_commands.json; configure first: cmake --preset release"

# in_database DIR yes|no FILE...: the files that DIR/compile_commands.json
# compiles (yes) or does not (no). CMake writes absolute paths there.
in_database() {
    local database=$1/compile_commands.json want=$2 f
    shift 2
    for f in "$@"; do
        if grep -qF "\"file\": \"$ROOT/$f\"" "$database"; then
            [ "$want" = yes ] && echo "$f"
        else
            [ "$want" = no ] && echo "$f"
        fi
    done
    return 0
}

sources=()
for f in "${files[@]}"; do
    [[ $f == *.cpp ]] && sources+=("$f")
done
mapfile -t covered < <(in_database "$DATABASE_DIR" yes "${sources[@]}")
mapfile -t uncovered < <(in_database "$DATABASE_DIR" no "${sources[@]}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Sources that build/release does not compile: first those of targets it
# switches off, from a configure-only build with every target on.
all_dir="$scratch/all"
all_covered=()
if [ ${#uncovered[@]} -gt 0 ]; then
    echo "lint: not compiled in $DATABASE_DIR: ${uncovered[*]}"
    if cmake -S . -B "$all_dir" -DCMAKE_BUILD_TYPE=Release -DKOLVANE_BUILD_TESTS=ON \
        -DKOLVANE_BUILD_BENCH=ON >"$scratch/configure.log" 2>&1; then
        mapfile -t all_covered < <(in_database "$all_dir" yes "${uncovered[@]}")
        mapfile -t uncovered < <(in_database "$all_dir" no "${uncovered[@]}")
    else
        echo "lint: a configure with every target on failed:" >&2
        tail -n 20 "$scratch/configure.log" >&2
    fi
fi

# The rest are built by scripts, not CMake: lint them with the project's
# standard and warnings and every project folder that holds headers, which
# is how the sources include one another (flat).
plain_dir="$scratch/plain"
if [ ${#uncovered[@]} -gt 0 ]; then
    echo "lint: compiled by no CMake target, linted with plain flags: ${uncovered[*]}"
    mkdir -p "$plain_dir"
    mapfile -t include_dirs < <(for f in "${files[@]}"; do
        [[ $f == *.h ]] && dirname "$f"
    done | sort -u)
    {
        echo '['
        separator=''
        for f in "${uncovered[@]}"; do
            printf '%s{"directory": "%s", "file": "%s", "arguments": [' \
                "$separator" "$ROOT" "$ROOT/$f"
            printf '"c++", "-std=c++17", "-ffp-contract=off", "-Wall", "-Wextra", "-Wpedantic"'
            for dir in "${include_dirs[@]}"; do
                printf ', "-I%s"' "$ROOT/$dir"
            done
            printf ', "-c", "%s"]}\n' "$ROOT/$f"
            separator=','
        done
        echo ']'
    } >"$plain_dir/compile_commands.json"
fi

# Only the project's own headers are reported, never system or GoogleTest ones.
root_pattern=$(printf '%s' "$ROOT" | sed 's/[][\.*^$+?(){}|]/\\&/g')
header_filter="^$root_pattern/($(
    IFS='|'
    echo "${SOURCE_DIRS[*]}"
))/"

tidy() {
    local database=$1
    shift
    [ $# -gt 0 ] || return 0
    # One file per process so the cores share the work; every finding is an
    # error through .clang-tidy's WarningsAsErrors.
    printf '%s\0' "$@" | xargs -0 -n 1 -P "$(jobs_count)" \
        clang-tidy -p "$database" --quiet --header-filter="$header_filter" \
        >"$scratch/tidy.${database//\//_}.log" 2>&1
}

echo "lint: clang-tidy on ${#sources[@]} files"
status=0
tidy "$DATABASE_DIR" "${covered[@]}" || status=1
tidy "$all_dir" "${all_covered[@]}" || status=1
tidy "$plain_dir" "${uncovered[@]}" || status=1
if [ $status -ne 0 ]; then
    # A finding in a header shows once for every file that includes it; print
    # each finding, with its notes, only the first time.
    cat "$scratch"/tidy.*.log |
        awk '/^[0-9]+ warnings? generated\.$/ { next }
             /: (error|warning): / { skip = seen[$0]++ > 0 }
             !skip' >&2
    fail "clang-tidy reported the findings above"
fi
echo "lint: clean"
