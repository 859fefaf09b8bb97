#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package the way the README says, with the package
# workflow (hardened build, its unit tests, then cpack), and checks what a
# user and Debian's tools get from it: tools/package/inspect.sh. Then builds
# it once more from a clone of the same commit in another folder, later, and
# wants the same bytes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
source "$KOLVANE_ROOT/tools/package/inspect.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/window.txt \
    tools/packages/package.txt

# The workflow's own configure keeps this setting from the cache.
cmake --preset package -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
rm -f build/package/kolvane_*.deb
CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count) cmake --workflow --preset package >build/package/workflow.log 2>&1 || {
    tail -n 40 build/package/workflow.log >&2
    package_fail "cmake --workflow --preset package failed; the log is build/package/workflow.log"
}
grep -E '^(100% tests passed|[0-9]+% tests passed)' build/package/workflow.log

version=$(project_version build/package)
[ -n "$version" ] || package_fail "no project version in build/package/CMakeCache.txt"
arch=$(dpkg --print-architecture)
deb=build/package/kolvane_${version}_$arch.deb
check_hardening_flags build/package
inspect_package "$deb" "$arch"

# build_clone DIR: builds the package from a clone of this checkout's commit
# in DIR, as a packager would from the source, and prints the .deb's path.
commit=$(git rev-parse HEAD)
build_clone() {
    git clone -q --no-checkout "$KOLVANE_ROOT" "$1"
    git -C "$1" checkout -q --detach "$commit"
    (cd "$1" && CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count) cmake --workflow --preset package \
        >"$1.log" 2>&1) || {
        tail -n 40 "$1.log" >&2
        package_fail "the package build in $1 failed"
    }
    echo "$1/build/package/kolvane_${version}_$arch.deb"
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    # This checkout's build holds uncommitted changes: compare two clones.
    echo "package check: uncommitted changes; comparing two builds of commit $commit"
    first=$(build_clone "$scratch/first")
else
    first=$deb
fi
second=$(build_clone "$scratch/a/second/build-from-another-folder")
echo "$ sha256sum"
sha256sum "$first" "$second"
if ! cmp -s "$first" "$second"; then
    diff <(dpkg-deb -I "$first"; dpkg-deb -c "$first") <(dpkg-deb -I "$second"; dpkg-deb -c "$second") >&2 || true
    package_fail "two builds of commit $commit give different packages: $first, $second"
fi
echo "package check: two builds of commit $commit in different folders give the same bytes"
