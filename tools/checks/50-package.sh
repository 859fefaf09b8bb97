#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the Release build without tests and checks
# what a user would get from it: the package's name, version and architecture,
# Depends computed from the binary that name freeglut, libGL and libGLU, and
# exactly the program, its desktop entry and its icons as contents.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

fail() {
    echo "package check: $*" >&2
    exit 1
}

cmake --preset package -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset package -j "$(jobs_count)" >/dev/null
rm -f build/package/kolvane_*.deb
cpack --preset package >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build/package/CMakeCache.txt)
arch=$(dpkg --print-architecture)
deb="build/package/kolvane_${version}_${arch}.deb"
[ -n "$version" ] || fail "no project version in build/package/CMakeCache.txt"
[ -f "$deb" ] || fail "cpack made no $deb; it made: $(ls build/package/*.deb 2>/dev/null || echo nothing)"

echo "$ dpkg-deb -I $deb"
dpkg-deb -I "$deb"
echo "$ dpkg-deb -c $deb"
dpkg-deb -c "$deb"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = kolvane ] || fail "Package is '$(field Package)', not kolvane"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"

# Every package name in Depends, alternatives and version bounds stripped.
depends=$(field Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//; /^$/d')
for wanted in 'libglut[0-9.]+:freeglut' 'libgl1:libGL' 'libglu1(-mesa)?:libGLU'; do
    pattern=${wanted%%:*}
    library=${wanted#*:}
    grep -Eqx "$pattern" <<<"$depends" ||
        fail "Depends names no $library package (/$pattern/): $(field Depends)"
done

# The regular files in the package, without the leading "./".
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
icon_pattern='usr/share/icons/hicolor/([0-9]+)x([0-9]+)/apps/kolvane\.png'
for expected in usr/bin/kolvane usr/share/applications/kolvane.desktop; do
    grep -qx "$expected" <<<"$files" || fail "the package has no $expected"
done
grep -Eqx "$icon_pattern" <<<"$files" || fail "the package has no icon under usr/share/icons/hicolor/"
unexpected=$(grep -Evx "usr/bin/kolvane|usr/share/applications/kolvane\.desktop|$icon_pattern" \
    <<<"$files" || true)
[ -z "$unexpected" ] || fail "the package holds files it should not: $unexpected"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

[ -x "$root/usr/bin/kolvane" ] || fail "usr/bin/kolvane is not executable"
file -b "$root/usr/bin/kolvane" | grep -q '^ELF .* executable' ||
    fail "usr/bin/kolvane is not an ELF executable: $(file -b "$root/usr/bin/kolvane")"

while read -r icon; do
    [[ $icon =~ $icon_pattern ]]
    size="${BASH_REMATCH[1]} x ${BASH_REMATCH[2]}"
    file -b "$root/$icon" | grep -q "^PNG image data, $size," ||
        fail "$icon is not a $size PNG: $(file -b "$root/$icon")"
done < <(grep -Ex "$icon_pattern" <<<"$files")

desktop="$root/usr/share/applications/kolvane.desktop"
desktop-file-validate "$desktop" || fail "kolvane.desktop does not validate"
for entry in Type=Application Name=Kolvane Exec=kolvane Icon=kolvane Terminal=false; do
    grep -qx "$entry" "$desktop" || fail "kolvane.desktop has no line $entry"
done
grep -Eqx 'Categories=(.*;)?Graphics;.*' "$desktop" || fail "kolvane.desktop is not in the Graphics category"

echo "package check: $deb is complete"
