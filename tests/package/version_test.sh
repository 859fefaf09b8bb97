#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/package/version_test.sh CASE WORK: the version and the date that a
# tree configured in the state CASE gives its packages and downloads. A copy
# of the source tree in WORK/CASE gets its CHANGELOG.md (and for a new
# release packaging/facts.cmake) changed to CASE, is configured as the
# package preset is, without tests, and builds its documents; then the
# version the build carries (the packages', the zips' and the tarball's
# names: KOLVANE_PACKAGE_VERSION, and cpack's), the Debian changelog's
# newest entries, the AppStream releases and the time stamp cpack gives
# every file must be CASE's. The cases start from the committed CHANGELOG.md
# whatever its state, so they hold before and after a release:
#
#   release          no Unreleased heading: exactly the newest release, for
#                    unstable, on its date
#   empty-unreleased an Unreleased heading with nothing under it: the same
#   unreleased       changes under the Unreleased heading: the newest
#                    release's version with +dev, sorted by dpkg between it
#                    and the next, an UNRELEASED entry above the release's,
#                    on the release's date
#   new-release      CONTRIBUTING.md's release step: the Unreleased heading
#                    turned into the next version's, dated 2027-03-14, and
#                    that version in packaging/facts.cmake: exactly it, on
#                    that date
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
case_name=$1
work=$2/$case_name

fail() {
    echo "version test $case_name: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/tree"
tar --create --exclude=./build --exclude='./build-*' --exclude=./node_modules --exclude=./.git . |
    tar --extract --directory "$work/tree"
tree=$work/tree

# The committed file's newest release, and its text without the Unreleased
# section (heading and changes).
newest=$(sed -nE 's/^## ([^ ]+) - ([0-9]{4}-[0-9]{2}-[0-9]{2})$/\1 \2/p' CHANGELOG.md | head -n 1)
release=${newest% *}
release_date=${newest#* }
[ -n "$release" ] || fail "CHANGELOG.md names no release"
awk '/^## Unreleased$/ { skip = 1; next } /^## / { skip = 0 } !skip' CHANGELOG.md >"$work/released.md"
next=${release%.*}.$((${release##*.} + 1))

# insert_above_release TEXT: the released file with TEXT just above its
# newest release's heading.
insert_above_release() {
    awk -v text="$1" '!done && /^## [^U]/ { printf "%s", text; done = 1 } { print }' "$work/released.md"
}

case $case_name in
release)
    cp "$work/released.md" "$tree/CHANGELOG.md"
    want_version=$release want_distribution=unstable want_date=$release_date
    ;;
empty-unreleased)
    insert_above_release $'## Unreleased\n\n' >"$tree/CHANGELOG.md"
    want_version=$release want_distribution=unstable want_date=$release_date
    ;;
unreleased)
    insert_above_release $'## Unreleased\n\n- A change that no release has yet.\n\n' >"$tree/CHANGELOG.md"
    want_version=$release+dev want_distribution=UNRELEASED want_date=$release_date
    ;;
new-release)
    insert_above_release $'## '"$next"$' - 2027-03-14\n\n- A change that no release has yet.\n\n' >"$tree/CHANGELOG.md"
    sed -i "s/^set(KOLVANE_VERSION .*)\$/set(KOLVANE_VERSION $next)/" "$tree/packaging/facts.cmake"
    grep -qx "set(KOLVANE_VERSION $next)" "$tree/packaging/facts.cmake" ||
        fail "packaging/facts.cmake has no set(KOLVANE_VERSION ...) line to change"
    want_version=$next want_distribution=unstable want_date=2027-03-14
    ;;
*)
    echo "usage: $0 release | empty-unreleased | unreleased | new-release WORK" >&2
    exit 2
    ;;
esac

build=$work/build
env --unset=SOURCE_DATE_EPOCH cmake -S "$tree" -B "$build" -DKOLVANE_BUILD_TESTS=OFF -DKOLVANE_BUILD_BENCH=OFF \
    >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    fail "configure failed"
}
cmake --build "$build" --target kolvane_documents >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "building the documents failed"
}

version=$(sed -n 's/^KOLVANE_PACKAGE_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
[ "$version" = "$want_version" ] || fail "the build's version is '$version', not $want_version"
cpack_version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$cpack_version" = "$want_version" ] || fail "cpack's version is '$cpack_version', not $want_version"
if [ "$want_version" = "$release" ] || [ "$want_version" = "$next" ]; then
    :
else
    dpkg --compare-versions "$version" gt "$release" && dpkg --compare-versions "$version" lt "$next" ||
        fail "$version does not sort between $release and $next"
fi

changelog=$work/changelog
zcat "$build/packaging/changelog.gz" >"$changelog"
field() {
    dpkg-parsechangelog -l "$changelog" --count 1 --offset "$1" -S "$2"
}
[ "$(field 0 Version)" = "$want_version" ] || fail "the changelog's newest entry is $(field 0 Version), not $want_version"
[ "$(field 0 Distribution)" = "$want_distribution" ] ||
    fail "the changelog's newest entry is for $(field 0 Distribution), not $want_distribution"
[ "$(field 0 Date)" = "$(LC_ALL=C date -u -R -d "$want_date")" ] ||
    fail "the changelog's newest entry is dated $(field 0 Date), not $want_date"
entries=$(dpkg-parsechangelog -l "$changelog" --format rfc822 --all | sed -n 's/^Version: //p' | tr '\n' ' ')
case $case_name in
unreleased)
    [ "$entries" = "$release+dev $(grep -oE '^## [^ ]+ - ' "$work/released.md" | cut -d' ' -f2 | tr '\n' ' ')" ] ||
        fail "the changelog's entries are $entries"
    grep -qx '  \* A change that no release has yet.' "$changelog" || fail "the unreleased change is not in the changelog"
    ;;
*)
    if grep -q UNRELEASED "$changelog"; then
        fail "a release's changelog names UNRELEASED"
    fi
    ;;
esac

# AppStream lists the releases only, the newest first.
newest_release=$(grep -o '<release version="[^"]*" date="[^"]*"/>' "$build/packaging/org.kolvane.kolvane.metainfo.xml" | head -n 1)
want_release=$([ "$case_name" = new-release ] && echo "$next 2027-03-14" || echo "$release $release_date")
[ "$newest_release" = "<release version=\"${want_release% *}\" date=\"${want_release#* }\"/>" ] ||
    fail "the AppStream metadata's newest release is $newest_release, not $want_release"

# The time stamp cpack gives every file: midnight UTC of the date.
printf '%s\n' "include($build/CPackProjectConfig.cmake)" 'message("$ENV{SOURCE_DATE_EPOCH}")' >"$work/epoch.cmake"
epoch=$(env --unset=SOURCE_DATE_EPOCH cmake -P "$work/epoch.cmake" 2>&1)
[ "$epoch" = "$(date -u -d "$want_date" +%s)" ] || fail "cpack dates the files at $epoch, not midnight UTC of $want_date"

echo "version test $case_name: $version, $want_distribution, $want_date"
rm -rf "$work"
