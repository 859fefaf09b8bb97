#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package the way the README says, with the package
# workflow (hardened build, its unit tests, then cpack), and checks what a
# user and Debian's tools get from it: tools/package/inspect.sh.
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
check_hardening_flags build/package "$arch"
inspect_package "$deb" "$arch"

# That a second build, from the source tarball in another folder without git
# or environment, gives the same bytes is the test dist.tarball
# (cmake/dist/CheckTarball.cmake), which shares build/package with this check.
