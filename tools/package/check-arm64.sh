#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the arm64 package with its workflow (cmake/toolchains/
# arm64.cmake, the unit tests run under qemu-user, Depends computed against
# Debian's arm64 libraries), checks it like the amd64 one, and then runs the
# packaged arm64 binary under qemu-user against this machine's Xvfb with
# arm64 Mesa, through the window tests: the exact picture on the screen, q,
# Q and Escape exit 0, GLUT's options, no display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
source "$KOLVANE_ROOT/tools/package/inspect.sh"
cd "$KOLVANE_ROOT"

install_packages tools/packages/run.txt tools/packages/test.txt tools/packages/window.txt \
    tools/packages/package.txt tools/packages/package-arm64.txt

cmake --preset package-arm64 -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
rm -f build/package-arm64/kolvane_*.deb
CMAKE_BUILD_PARALLEL_LEVEL=$(jobs_count) cmake --workflow --preset package-arm64 \
    >build/package-arm64/workflow.log 2>&1 || {
    tail -n 40 build/package-arm64/workflow.log >&2
    package_fail "cmake --workflow --preset package-arm64 failed; the log is build/package-arm64/workflow.log"
}
grep -E '^[0-9]+% tests passed' build/package-arm64/workflow.log

version=$(project_version build/package-arm64)
[ -n "$version" ] || package_fail "no project version in build/package-arm64/CMakeCache.txt"
check_hardening_flags build/package-arm64 arm64
deb=build/package-arm64/kolvane_${version}_arm64.deb
inspect_package "$deb" arm64

# The window tests are this machine's own: those of the build in
# KOLVANE_HOST_BUILD (the ci build, when CTest runs this), or else of
# build/release; they compare the screen with this machine's render.
host_build=${KOLVANE_HOST_BUILD:-build/release}
if [ -z "${KOLVANE_HOST_BUILD:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target window_test -j "$(jobs_count)" >/dev/null
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# The tests that show what a user sees; the burst, resize and redraw tests
# measure the host's program and would take minutes under the emulator.
tests='KolvaneWindowTest.OpensOneTopLevelWindowTitledKolvaneOf280By280'
tests+=':KolvaneWindowTest.ScreenShowsTheRenderedImageBottomRowFirst'
tests+=':Keys/QuitKeyTest.*:Options/GlutOptionTest.*:Displays/NoDisplayTest.*'
echo "$ KOLVANE_TEST_PROGRAM='qemu-aarch64 usr/bin/kolvane' window_test --gtest_filter=$tests"
KOLVANE_TEST_PROGRAM="qemu-aarch64 $root/usr/bin/kolvane" \
    "$host_build/tests/window/window_test" --gtest_filter="$tests" --gtest_brief=1 ||
    package_fail "the packaged arm64 program fails the window tests under qemu-aarch64"
echo "package check: the arm64 program shows the exact picture under qemu-aarch64"
