#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's bytes do not depend on the builder's umask: cpack packs the
# package build (build/package, the fixture build.package) under umask 022,
# 077 and 000, and the three packages must be the same bytes, with every
# folder 0755, every file 0644 (the program 0755) and every member of the ar
# archive and of its control tarball 0644. The source tarball, made under the
# same three umasks, must be the same bytes as well, its files 0644 or 0755.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
source "$KOLVANE_ROOT/tools/package/inspect.sh"
cd "$KOLVANE_ROOT"

version=$(project_version build/package)
[ -n "$version" ] || package_fail "no project version in build/package/CMakeCache.txt; build the package preset first"
arch=$(dpkg --print-architecture)
work=build/package/umask
rm -rf "$work"
mkdir -p "$work"

# check_modes WHAT LISTING [PROGRAM]: every line of LISTING (mode, then
# name) is a folder drwxr-xr-x or a file -rw-r--r--; PROGRAM, if named, is
# -rwxr-xr-x; without it a file may be either.
check_modes() {
    local what=$1 listing=$2 program=${3:-} mode name wanted
    while read -r mode name; do
        if [[ $name == */ ]]; then
            wanted=drwxr-xr-x
        elif [ -z "$program" ] && [ "$mode" = -rwxr-xr-x ]; then
            wanted=-rwxr-xr-x
        elif [ "$name" = "$program" ]; then
            wanted=-rwxr-xr-x
        else
            wanted=-rw-r--r--
        fi
        [ "$mode" = "$wanted" ] || package_fail "$what: $name is $mode, not $wanted"
    done <<<"$listing"
}

for mask in 022 077 000; do
    (
        umask $mask
        cpack -G DEB --config build/package/CPackConfig.cmake -B "$work/$mask" >"$work/cpack-$mask.log" 2>&1
    ) || {
        tail -n 20 "$work/cpack-$mask.log" >&2
        package_fail "cpack under umask $mask failed; the log is $work/cpack-$mask.log"
    }
    deb=$work/$mask/kolvane_${version}_$arch.deb
    [ -f "$deb" ] || package_fail "cpack under umask $mask made no $deb"
    check_modes "the package made under umask $mask" "$(dpkg-deb -c "$deb" | awk '{ print $1, $6 }')" ./usr/bin/kolvane
    check_modes "the control tarball made under umask $mask" \
        "$(dpkg-deb --ctrl-tarfile "$deb" | tar -tv | awk '$6 != "./" { print $1, $6 }')" none
    members=$(ar tv "$deb" | awk '{ print $1 }' | sort -u)
    [ "$members" = rw-r--r-- ] || package_fail "the ar members of the package made under umask $mask are $members, not rw-r--r--"

    (
        umask $mask
        cmake -D SOURCE_DIR="$KOLVANE_ROOT" -D NAME="kolvane-$version" -D OUTPUT="$work/$mask/kolvane-$version.tar.gz" \
            -P cmake/dist/SourceTarball.cmake >"$work/tarball-$mask.log" 2>&1
    ) || {
        cat "$work/tarball-$mask.log" >&2
        package_fail "the source tarball under umask $mask failed"
    }
    tarball=$work/$mask/kolvane-$version.tar.gz
    check_modes "the source tarball made under umask $mask" "$(tar -tvzf "$tarball" | awk '{ print $1, $6 }')"
done

# The same bytes under every umask.
sums=$(cd "$work" && sha256sum */*.deb */*.tar.gz)
echo "$sums"
for kind in deb tar.gz; do
    count=$(grep -F ".$kind" <<<"$sums" | awk '{ print $1 }' | sort -u | wc -l)
    [ "$count" = 1 ] || package_fail "the $kind files made under umask 022, 077 and 000 differ"
done
echo "package check: the package and the source tarball are the same bytes under umask 022, 077 and 000"
