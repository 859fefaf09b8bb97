#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a built Debian package into a fresh root of a Debian suite the way
# the README says, `apt-get install ./kolvane_<version>_<arch>.deb`, which
# must bring in every dependency from the mirror, and runs the installed
# /usr/bin/kolvane, inside that root with that suite's libraries and Mesa,
# on an Xvfb of this machine: the window tests that show what a user sees
# (the exact picture on the screen, q, Q and Escape exit 0, GLUT's options,
# no display) and the screenshot check, the capture against
# docs/kolvane.png and the icons by decoded pixels. Then
# `apt-get remove kolvane` must take every file of the package away again.
#
#     bash tools/suite/install.sh SUITE DEB WINDOW_TEST SCREENSHOT
#
# WINDOW_TEST and SCREENSHOT are this machine's window_test and
# kolvane_screenshot (the ci build's, when CTest runs this).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
source "$KOLVANE_ROOT/tools/suite/root.sh"
[ $# -eq 4 ] || { echo "usage: $0 SUITE DEB WINDOW_TEST SCREENSHOT" >&2; exit 2; }
install_packages "$KOLVANE_ROOT/tools/packages/suite.txt"
root_as_root "$0" "$@"
suite=$1 deb=$(realpath "$2") window_test=$3 screenshot=$4
fail() {
    echo "package install on $suite: $*" >&2
    exit 1
}
[ -f "$deb" ] || fail "no package $deb"

trap root_leave EXIT
trap 'exit 143' TERM INT
root_enter "$suite" x11
cp "$deb" "$ROOT/tmp/"
name=$(basename "$deb")
echo "$ apt-get install ./$name   # in a fresh $suite root"
root_run "cd /tmp && apt-get -qq update && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$name" \
    >"$SUITE_DIR/install-$suite.log" 2>&1 || {
    tail -n 30 "$SUITE_DIR/install-$suite.log" >&2
    fail "apt-get install ./$name failed; the log is build/suite/install-$suite.log"
}
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$SUITE_DIR/install-$suite.log"
root_run 'grep -h "^PRETTY_NAME=" /etc/os-release; dpkg-query -W -f="\${Package} \${Version} \${Status}\n" kolvane'
[ -x "$ROOT/usr/bin/kolvane" ] || fail "no /usr/bin/kolvane after the install"

export KOLVANE_TEST_PROGRAM="chroot $ROOT /usr/bin/kolvane"
tests='KolvaneWindowTest.OpensOneTopLevelWindowTitledKolvaneOf280By280'
tests+=':KolvaneWindowTest.ScreenShowsTheRenderedImageBottomRowFirst'
tests+=':Keys/QuitKeyTest.*:Options/GlutOptionTest.*:Displays/NoDisplayTest.*'
echo "$ KOLVANE_TEST_PROGRAM='chroot <root> /usr/bin/kolvane' window_test --gtest_filter=$tests"
"$window_test" --gtest_filter="$tests" --gtest_brief=1 ||
    fail "the installed program fails the window tests"
echo "$ KOLVANE_TEST_PROGRAM='chroot <root> /usr/bin/kolvane' kolvane_screenshot check ."
"$screenshot" check "$KOLVANE_ROOT" || fail "the installed program's window is not docs/kolvane.png"

root_run 'dpkg-query -L kolvane' >"$ROOT/tmp/files" || fail "dpkg-query -L kolvane failed"
root_run 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kolvane' >>"$SUITE_DIR/install-$suite.log" 2>&1 ||
    fail "apt-get remove kolvane failed"
left=$(root_run 'while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done </tmp/files' || true)
[ -z "$left" ] || fail "apt-get remove kolvane left: $left"
echo "package install on $suite: installed with its dependencies, shows the exact picture, removed cleanly"
