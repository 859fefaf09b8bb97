#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the Windows build (the windows preset, cross-built with MinGW-w64,
# in build/windows) under Wine; the tests windows.exe and windows.window run
# it, after the builds of the windows and windows-debug presets, whose unit
# and golden tests under Wine are the tests windows.unit and
# windows-debug.unit.
#
#   tools/windows/check.sh exe      makes the zip (cpack --preset windows) and
#       checks that the exe imports only DLLs that come with Windows and
#       carries its icon, version and DPI-aware manifest, and that the zip holds exactly the exe,
#       the licenses and the README;
#   tools/windows/check.sh window [HOST_BUILD]   runs the exe from the zip in
#       a real window: the window tests of the Linux build HOST_BUILD (the ci
#       build; build/release by default), started under Wine on their own
#       Xvfb servers.
#   tools/windows/check.sh exit [HOST_BUILD]   how wine.sh starts and ends
#       the exe, with HOST_BUILD's tests/window/exit_probe.cpp preloaded:
#       its processes are laid out without randomization, and with a forced
#       slow exit Wine kills the program with SIGKILL while wine.sh still
#       gives its Windows status, 0 after each quit key.
#
# Wine's sessions are ended by tools/windows/wine.sh --stop (the test
# windows.stop-wine, once every Windows test is done).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

fail() {
    echo "windows check: $*" >&2
    exit 1
}

mode=${1:-}
export KOLVANE_WINE_STATE="$KOLVANE_ROOT/build/windows/wine"
exe=build/windows/app/kolvane.exe
version=$(sed -n 's/^KOLVANE_PACKAGE_VERSION:INTERNAL=//p' build/windows/CMakeCache.txt)
[ -n "$version" ] || fail "no project version in build/windows/CMakeCache.txt; build the windows preset first"
zip="build/windows/kolvane-$version-windows-x86_64.zip"
folder="kolvane-$version-windows-x86_64"
unpacked=build/windows/unpacked

case $mode in
    exe) ;;
    window | exit)
        host_build=${2:-build/release}
        ;;
    *)
        echo "usage: $0 exe | window [HOST_BUILD] | exit [HOST_BUILD]" >&2
        exit 2
        ;;
esac

if [ "$mode" = exe ]; then
    rm -f "$zip"
    cpack --preset windows >build/windows/cpack.log 2>&1 ||
        { cat build/windows/cpack.log; fail "cpack --preset windows failed"; }

    # Only DLLs that every 64-bit Windows has; MinGW's runtime DLLs
    # (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) and freeglut.dll must not be
    # among them.
    system_dlls="ADVAPI32.dll GDI32.dll GLU32.dll KERNEL32.dll msvcrt.dll OPENGL32.dll USER32.dll WINMM.dll"
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | sort | tr '\n' ' ')
    echo "kolvane.exe imports: $imports"
    [ -n "$imports" ] || fail "no imports read from $exe"
    for dll in $imports; do
        [[ " $system_dlls " == *" $dll "* ]] || fail "kolvane.exe imports $dll, which Windows does not have"
    done

    # The icon in the sizes Windows shows, and the project's version.
    resources=$(mktemp -d)
    wrestool -x -t14 -o "$resources/kolvane.ico" "$exe" || fail "kolvane.exe has no icon"
    sizes=$(icotool -l "$resources/kolvane.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "16x16 24x24 32x32 48x48 64x64 256x256 " ] || fail "the icon's sizes are '$sizes'"
    version_info=$(wrestool -x --raw -t16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' || true)
    for field in "FileVersion$version" "ProductVersion$version" "OriginalFilenamekolvane.exe"; do
        [[ "$version_info" == *"$field"* ]] || fail "the version information lacks $field"
    done
    # The application manifest (resource 1 of type 24, RT_MANIFEST), as
    # Windows reads it: XML that declares per-monitor DPI awareness, so that
    # a scaled display does not stretch the picture, and Windows 7 to 11 as
    # supported, so that none runs it in an older Windows' mode.
    wrestool -x --raw -t24 -n1 "$exe" >"$resources/manifest.xml" 2>/dev/null && [ -s "$resources/manifest.xml" ] ||
        fail "kolvane.exe has no application manifest (resource 1 of RT_MANIFEST)"
    xmllint --noout "$resources/manifest.xml" || fail "kolvane.exe's manifest is not well-formed XML"
    manifest_value() {
        xmllint --xpath "$1" "$resources/manifest.xml" 2>/dev/null || true
    }
    settings="/*[local-name()='assembly' and namespace-uri()='urn:schemas-microsoft-com:asm.v1']/*[local-name()='application' and namespace-uri()='urn:schemas-microsoft-com:asm.v3']/*[local-name()='windowsSettings']"
    dpi_aware=$(manifest_value "string($settings/*[local-name()='dpiAware' and namespace-uri()='http://schemas.microsoft.com/SMI/2005/WindowsSettings'])")
    [ "${dpi_aware,,}" = true/pm ] || fail "the manifest's dpiAware is '$dpi_aware', not true/pm"
    dpi_awareness=$(manifest_value "string($settings/*[local-name()='dpiAwareness' and namespace-uri()='http://schemas.microsoft.com/SMI/2016/WindowsSettings'])")
    [[ ",${dpi_awareness// /}," == ,PerMonitorV2,* ]] ||
        fail "the manifest's dpiAwareness is '$dpi_awareness', not PerMonitorV2 first"
    supported=$(manifest_value "//*[local-name()='compatibility' and namespace-uri()='urn:schemas-microsoft-com:compatibility.v1']/*[local-name()='application']/*[local-name()='supportedOS']/@Id" |
        sed -n 's/^ *Id="\(.*\)"$/\1/p' | sort | tr '\n' ' ')
    # Windows 8.1, 7, 8, and 10 and 11, sorted by id.
    windows_ids="{1f676c76-80e1-4239-95bb-83d0f6d0da78} {35138b9a-5d96-4fbd-8e2d-a2440225f93a} {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} "
    [ "$supported" = "$windows_ids" ] || fail "the manifest's supportedOS ids are '$supported', not '$windows_ids'"
    rm -rf "$resources"
    echo "kolvane.exe: icon $sizes, version $version, manifest dpiAware $dpi_aware, dpiAwareness $dpi_awareness"

    [ -f "$zip" ] || fail "cpack made no $zip"
    contents=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    expected="$folder/LICENSE.txt $folder/README.txt $folder/freeglut-COPYING.txt $folder/kolvane.exe "
    [ "$contents" = "$expected" ] || fail "$zip holds '$contents', expected '$expected'"
    rm -rf "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    cmp -s LICENSE "$unpacked/$folder/LICENSE.txt" || fail "LICENSE.txt in the zip is not LICENSE"
    echo "$zip: $(stat -c %s "$zip") bytes, kolvane.exe $(stat -c %s "$unpacked/$folder/kolvane.exe") bytes"
    exit 0
fi

# The window tests are Linux programs, of the host's build.
if [ "$host_build" = build/release ]; then
    if [ ! -f build/release/CMakeCache.txt ]; then
        cmake --preset release -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
    fi
    cmake --build --preset release --target window_test kolvane_exit_probe >/dev/null
fi
[ -f "$unpacked/$folder/kolvane.exe" ] || fail "no $unpacked/$folder/kolvane.exe: run $0 exe first"

program="$KOLVANE_ROOT/$unpacked/$folder/kolvane.exe"
export KOLVANE_TEST_PROGRAM="$KOLVANE_ROOT/tools/windows/wine.sh --fresh $program"
# freeglut for Windows reads DISPLAY like its X11 version and hands it to
# CreateDC as a device name. Under Wine DISPLAY is set (for Wine's own X11
# driver), so every windowed run prints this, with Windows' line ends and
# the program's path as Wine gives it (the root folder is drive Z:). On
# Windows DISPLAY is not set and freeglut says nothing.
windows_path="Z:${program//\//\\}"
export KOLVANE_TEST_ALLOWED_STDERR="freeglut ($windows_path): fgPlatformInitialize: CreateDC failed, Screen size info may be incorrect"$'\r\n'"This is quite likely caused by a bad '-display' parameter"$'\r\n'
if [ "$mode" = exit ]; then
    probe="$(cd "$host_build" && pwd)/tests/window/libkolvane_exit_probe.so"
    [ -f "$probe" ] || fail "no $probe: build the window tests of $host_build"
    # The layout: no randomization, so the heap follows Wine's loader.
    layout=$(mktemp)
    LD_PRELOAD="$probe" KOLVANE_PROBE_NAME=cmd KOLVANE_PROBE_LAYOUT_FILE="$layout" \
        tools/windows/wine.sh --fresh cmd /c exit 0 || fail "cmd /c exit 0 failed under wine.sh"
    personality=$(head -n 1 "$layout")
    heap=$(sed -n 's/^\([0-9a-f]*\)-.*\[heap\]$/\1/p' "$layout")
    rm -f "$layout"
    [[ "$personality" =~ ^[0-9a-f]+$ ]] && (((0x$personality & 0x0040000) != 0)) ||
        fail "Wine's process ran with personality '$personality', its address space randomized"
    echo "Wine's process: personality $personality (no randomization), heap at 0x$heap"
    quit_tests=(ctest --test-dir "$host_build/tests/window" -L window --no-tests=error --output-on-failure)
    # The cause of the slow exit's 137: with Wine's own status, the program
    # quit with q and slow to exit is killed.
    log=$(mktemp)
    status=0
    LD_PRELOAD="$probe" KOLVANE_PROBE_NAME=kolvane.exe KOLVANE_PROBE_SLOW_EXIT=1 \
        KOLVANE_TEST_PROGRAM="$KOLVANE_ROOT/tools/windows/wine.sh --fresh --unix-status $program" \
        "${quit_tests[@]}" -R '^Keys/QuitKeyTest\.[A-Za-z]*/q( |$)' >"$log" 2>&1 || status=$?
    if [ "$status" -eq 0 ] || ! grep -q 'q: exited with status 137' "$log"; then
        cat "$log"
        rm -f "$log"
        fail "kolvane.exe, slow to exit, was not killed under plain wine: the forced slow exit no longer shows the kill"
    fi
    rm -f "$log"
    echo "kolvane.exe slow to exit, Wine's own status: 137, killed by wineserver"
    # The fix: wine.sh gives the Windows status, 0 after each quit key...
    LD_PRELOAD="$probe" KOLVANE_PROBE_NAME=kolvane.exe KOLVANE_PROBE_SLOW_EXIT=1 \
        "${quit_tests[@]}" -R '^Keys/QuitKeyTest\.' -j "$(jobs_count)" ||
        fail "kolvane.exe, slow to exit, did not end with status 0 after its quit keys under wine.sh"
    # ... and any other status as it is, in a session of its own and in the
    # shared one (cmd.exe ending with 3).
    for session in --fresh ""; do
        status=0
        # shellcheck disable=SC2086 # no word when empty
        LD_PRELOAD="$probe" KOLVANE_PROBE_NAME=cmd KOLVANE_PROBE_SLOW_EXIT=1 \
            tools/windows/wine.sh $session cmd /c exit 3 || status=$?
        [ "$status" -eq 3 ] || fail "wine.sh ${session:-(shared session)} gave status $status for cmd /c exit 3, slow to exit"
    done
    echo "slow to exit under wine.sh: status 0 after each quit key, 3 from cmd /c exit 3"
    exit 0
fi

# Left out, because they test the X11 side of Linux's freeglut or Wine
# itself rather than the program:
#  - OpensOneTopLevelWindow...: Wine keeps windows of its own on the root,
#    and picks the window's visual itself;
#  - SurvivesABurst...: it measures the resident memory of the process it
#    started, here the Wine wrapper, and Wine merges the Expose events;
#  - UnmapAndMap: the picture comes back, but Wine no longer passes key
#    presses to a window that another client unmapped and mapped again;
#  - GlutOptionTest: on Windows -geometry places the window's frame, not its
#    inside, and -display means nothing; so the ignored arguments beside a
#    -geometry (IgnoredArgumentTest's BesideAGlutOption) are left out too,
#    and a display that cannot be opened is no mistake there (MistakeTest's
#    DisplayThatCannotBeOpened);
#  - x11.*: the X11 side of the Linux program (its class, its icons, mended
#    -geometry offsets, closed descriptors), which Wine's windows do not have.
excluded='KolvaneWindowTest\.OpensOneTopLevelWindow|KolvaneWindowTest\.SurvivesABurst|RedrawTest\..*/UnmapAndMap|GlutOptionTest\.|IgnoredArgumentTest\..*/BesideAGlutOption|MistakeTest\..*/DisplayThatCannotBeOpened|^x11\.'
# The tests that resize the window from outside run with a window manager
# (openbox), as on any desktop. Without one, Wine 8 (Debian 12) still takes
# the new size that another client gives its window, but Wine 10 (Debian 13)
# keeps the old one: its window gets no new size, no reshape and no redraw.
resized='KolvaneWindowTest\.(ResizedWindowShowsThePictureUnscaledAtTheLowerLeft|WholeRunWritesNothingAndCreatesNoFiles)$'
started=$(date +%s)
# The window tests' own folder, so that this run's records stay apart from
# those of a ctest that runs this script.
ctest --test-dir "$host_build/tests/window" -L window -E "$excluded|$resized" --no-tests=error \
    --output-on-failure -j "$(jobs_count)" ||
    fail "the window tests failed for kolvane.exe under Wine"
KOLVANE_TEST_WINDOW_MANAGER=openbox ctest --test-dir "$host_build/tests/window" -L window -R "$resized" \
    --no-tests=error --output-on-failure -j "$(jobs_count)" ||
    fail "the window tests that resize the window failed for kolvane.exe under Wine, with openbox"
echo "window tests under Wine: $(($(date +%s) - started)) s"
