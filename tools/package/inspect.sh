#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# inspect_package DEB ARCH: fails unless DEB, built for the Debian
# architecture ARCH, is a package Debian would accept: its fields and
# computed Depends, exactly the program and its data files as contents, a
# hardened binary for ARCH, and a clean lintian --pedantic, desktop entry,
# AppStream metadata, manual page, changelog and copyright file. Sourced by
# the package checks after tools/setup.sh.

APP_ID=org.kolvane.kolvane

package_fail() {
    echo "package check: $*" >&2
    exit 1
}

# project_version BUILD_DIR: the version of that build's packages
# (KOLVANE_PACKAGE_VERSION: the release's, or the release's with +dev while
# CHANGELOG.md has unreleased changes).
project_version() {
    sed -n 's/^KOLVANE_PACKAGE_VERSION:INTERNAL=//p' "$1/CMakeCache.txt"
}

# check_hardening_flags BUILD_DIR ARCH: the program was compiled and linked
# with Debian's hardening flags for ARCH. hardening-check cannot see fortify
# in a binary that calls none of the functions it guards, nor every feature
# on every architecture (below), so the flags are read here: a minimum that
# every supported Debian release gives, and then each flag that this
# release's dpkg-buildflags gives with every hardening feature on (Debian
# 13's adds -fstack-clash-protection, and -fcf-protection on amd64 or
# -mbranch-protection=standard on arm64).
check_hardening_flags() {
    local dir=$1/app/CMakeFiles/kolvane.dir arch=$2 flag kind
    for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
        grep -qF -- "$flag" "$dir/flags.make" ||
            package_fail "the program was compiled without $flag: $(grep CXX_FLAGS "$dir/flags.make")"
    done
    # The source folder is mapped away from what the compiler records.
    grep -qE -- '-ffile-prefix-map=[^ ]+=\. ' "$dir/flags.make" ||
        package_fail "the program was compiled without -ffile-prefix-map: $(grep CXX_FLAGS "$dir/flags.make")"
    for flag in -Wl,-z,relro -Wl,-z,now; do
        grep -qF -- "$flag" "$dir/link.txt" ||
            package_fail "the program was linked without $flag: $(cat "$dir/link.txt")"
    done
    for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
        for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH=$arch dpkg-buildflags --get $kind); do
            # The build type's own -O3 replaces -O2, and the prefix map
            # names the folder dpkg-buildflags was asked from.
            case $flag in -O2 | -ffile-prefix-map=*) continue ;; esac
            if [ $kind = LDFLAGS ]; then
                grep -qF -- " $flag " "$dir/link.txt" ||
                    package_fail "the program was linked without dpkg-buildflags' $flag: $(cat "$dir/link.txt")"
            else
                grep -qE -- " $flag( |\$)" "$dir/flags.make" ||
                    package_fail "the program was compiled without dpkg-buildflags' $flag: $(grep CXX_FLAGS "$dir/flags.make")"
            fi
        done
    done
}

inspect_package() {
    local deb=$1 arch=$2 version
    [ -f "$deb" ] || package_fail "there is no $deb"
    version=$(sed -E 's/^.*kolvane_([^_]+)_[^_]+\.deb$/\1/' <<<"$deb")

    echo "$ dpkg-deb -I $deb"
    dpkg-deb -I "$deb"
    echo "$ dpkg-deb -c $deb"
    dpkg-deb -c "$deb"

    field() {
        dpkg-deb -f "$deb" "$1"
    }
    [ "$(field Package)" = kolvane ] || package_fail "Package is '$(field Package)', not kolvane"
    [ "$(field Version)" = "$version" ] || package_fail "Version is '$(field Version)', not $version"
    [ "$(field Architecture)" = "$arch" ] ||
        package_fail "Architecture is '$(field Architecture)', not $arch"
    # The project's maintainer, from packaging/facts.cmake: not the builder's
    # DEBFULLNAME and DEBEMAIL, nor a commit's author.
    local maintainer
    maintainer=$(sed -n 's/^set(KOLVANE_DEFAULT_MAINTAINER "\(.*\)")$/\1/p' "$KOLVANE_ROOT/packaging/facts.cmake")
    [ -n "$maintainer" ] || package_fail "packaging/facts.cmake names no KOLVANE_DEFAULT_MAINTAINER"
    [ "$(field Maintainer)" = "$maintainer" ] ||
        package_fail "Maintainer is '$(field Maintainer)', not packaging/facts.cmake's '$maintainer'"

    # Every package name in Depends, alternatives and version bounds stripped.
    local depends wanted pattern library
    depends=$(field Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//; /^$/d')
    for wanted in 'libglut[0-9.]+:freeglut' 'libgl1:libGL' 'libglu1(-mesa)?:libGLU' 'libc6:the C library'; do
        pattern=${wanted%%:*}
        library=${wanted#*:}
        grep -Eqx "$pattern" <<<"$depends" ||
            package_fail "Depends names no $library package (/$pattern/): $(field Depends)"
    done

    # The regular files in the package, without the leading "./".
    local files expected=() size unexpected
    files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
    expected=(usr/bin/kolvane
        "usr/share/applications/$APP_ID.desktop"
        "usr/share/metainfo/$APP_ID.metainfo.xml"
        usr/share/man/man1/kolvane.1.gz
        usr/share/doc/kolvane/copyright
        usr/share/doc/kolvane/changelog.gz)
    for size in "${ICON_SIZES[@]}"; do
        expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kolvane.png")
    done
    unexpected=$(comm -23 <(echo "$files") <(printf '%s\n' "${expected[@]}" | sort))
    missing=$(comm -13 <(echo "$files") <(printf '%s\n' "${expected[@]}" | sort))
    [ -z "$missing" ] || package_fail "the package lacks: $missing"
    [ -z "$unexpected" ] || package_fail "the package holds files it should not: $unexpected"

    local root
    root=$(mktemp -d)
    # The caller's EXIT trap is not touched; the folder goes when this returns.
    dpkg-deb -x "$deb" "$root"

    local binary=$root/usr/bin/kolvane machine
    case $arch in
    amd64) machine='x86-64' ;;
    arm64) machine='ARM aarch64' ;;
    *) machine='' ;;
    esac
    [ -x "$binary" ] || package_fail "usr/bin/kolvane is not executable"
    file -b "$binary" | grep -q "^ELF 64-bit LSB pie executable, $machine," ||
        package_fail "usr/bin/kolvane is not a $arch PIE executable: $(file -b "$binary")"
    # hardening-check asks every binary for x86's control-flow protection
    # (IBT and SHSTK marks) and, from Debian 13's devscripts on, for
    # AArch64's branch protection (BTI and PAC marks), whatever its
    # architecture. An arm64 binary cannot have x86's marks, nor an amd64 one
    # AArch64's; and no Debian amd64 program can have x86's either: the
    # linker marks a program only when every object in it is marked, and
    # Debian's glibc start files (Scrt1.o, crti.o, crtn.o) are not, on
    # Debian 12 and 13 alike. Debian 13 compiles with -fcf-protection all the
    # same, which check_hardening_flags requires. So an amd64 binary is asked
    # for neither, an arm64 one for branch protection wherever this
    # hardening-check knows it (Debian 13's dpkg-buildflags gives
    # -mbranch-protection=standard; Debian 12's neither gives nor checks it).
    local skip=(--nocfprotection)
    local usage
    usage=$(hardening-check --help 2>&1 || true)
    if grep -q -- --nobranchprotection <<<"$usage" && [ "$arch" != arm64 ]; then
        skip+=(--nobranchprotection)
    fi
    echo "$ hardening-check ${skip[*]} usr/bin/kolvane"
    hardening-check "${skip[@]}" "$binary" || package_fail "hardening-check fails on usr/bin/kolvane"
    if readelf -S "$binary" | grep -qE '\.comment|] \.note '; then
        package_fail "usr/bin/kolvane still has its .comment or .note section"
    fi

    echo "$ lintian --pedantic --display-info $deb"
    local report
    report=$(lintian --pedantic --display-info --show-overrides "$deb" 2>&1 |
        grep -v '^running with root privileges is not recommended!$' || true)
    if [ -n "$report" ]; then
        echo "$report" >&2
        package_fail "lintian reports the tags above"
    fi

    local desktop=$root/usr/share/applications/$APP_ID.desktop entry
    desktop-file-validate "$desktop" || package_fail "$APP_ID.desktop does not validate"
    for entry in Type=Application Name=Kolvane Exec=kolvane Icon=kolvane Terminal=false; do
        grep -qx "$entry" "$desktop" || package_fail "$APP_ID.desktop has no line $entry"
    done
    grep -Eqx 'Categories=(.*;)?Graphics;.*' "$desktop" ||
        package_fail "$APP_ID.desktop is not in the Graphics category"

    echo "$ appstreamcli validate-tree --pedantic --no-net"
    report=$(appstreamcli validate-tree --pedantic --no-net "$root" 2>&1) ||
        package_fail "AppStream validation fails: $report"
    # The developer element came with AppStream 1.0, which deprecates the
    # developer_name before it and asks for a developer; Debian 12's
    # appstreamcli 0.16 does not know it yet and notes it as an unknown tag,
    # the only note it may make.
    if appstreamcli --version | grep -q 'version: 0\.'; then
        report=$(grep -vE '^ *I: [^ ]+: unknown-tag developer$' <<<"$report" || true)
    fi
    if grep -E '^ *[EWIP]: ' <<<"$report"; then
        package_fail "appstreamcli reports the findings above"
    fi
    # CHANGELOG.md's newest release, and whether changes wait under its
    # Unreleased heading: then the package is no release and must say so.
    local newest release_version release_date unreleased=false next
    newest=$(sed -nE 's/^## ([^ ]+) - ([0-9]{4}-[0-9]{2}-[0-9]{2})$/\1 \2/p' "$KOLVANE_ROOT/CHANGELOG.md" | head -n 1)
    release_version=${newest% *}
    release_date=${newest#* }
    [ -n "$release_version" ] || package_fail "CHANGELOG.md names no release"
    if awk '/^## Unreleased$/ { inside = 1; next } /^## / { exit } inside && /^- / { found = 1; exit }
            END { exit !found }' "$KOLVANE_ROOT/CHANGELOG.md"; then
        unreleased=true
    fi

    local metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
    grep -qF "<release version=\"$release_version\" date=\"$release_date\"/>" "$metainfo" ||
        package_fail "the AppStream metadata has no release $release_version of $release_date"

    echo "$ mandoc -T lint -W all kolvane.1"
    zcat "$root/usr/share/man/man1/kolvane.1.gz" >"$root/kolvane.1"
    mandoc -T lint -W all "$root/kolvane.1" || package_fail "the manual page has the findings above"
    MANWIDTH=80 man -l "$root/kolvane.1" 2>/dev/null | grep -q '^EXIT STATUS' ||
        package_fail "the manual page does not render with an EXIT STATUS section"

    # The changelog's newest entry is this version, on the date of
    # CHANGELOG.md's newest release, signed by the package's maintainer. A
    # release's package is exactly that release, for unstable; with
    # unreleased changes the version is another, between that release and
    # the next one (1.0.1 after 1.0.0) as dpkg sorts them, and the entry is
    # UNRELEASED, the release's own below it.
    local changelog=$root/usr/share/doc/kolvane/changelog distribution
    zcat "$changelog.gz" >"$changelog"
    [ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
        package_fail "the changelog's newest entry is not $version"
    distribution=$(dpkg-parsechangelog -l "$changelog" -S Distribution)
    if $unreleased; then
        next=${release_version%.*}.$((${release_version##*.} + 1))
        [ "$version" != "$release_version" ] ||
            package_fail "the package is $version, the newest release's version, though CHANGELOG.md has unreleased changes"
        dpkg --compare-versions "$version" gt "$release_version" && dpkg --compare-versions "$version" lt "$next" ||
            package_fail "the unreleased package's version $version does not sort between $release_version and $next"
        [ "$distribution" = UNRELEASED ] ||
            package_fail "the changelog's unreleased entry is for '$distribution', not UNRELEASED"
        [ "$(dpkg-parsechangelog -l "$changelog" --offset 1 --count 1 -S Version)" = "$release_version" ] ||
            package_fail "the changelog's entry below the unreleased one is not $release_version"
    else
        [ "$version" = "$release_version" ] ||
            package_fail "the package is $version, not the release's $release_version"
        [ "$distribution" = unstable ] || package_fail "the release's changelog entry is for '$distribution', not unstable"
    fi
    [ "$(dpkg-parsechangelog -l "$changelog" -S Date)" = "$(LC_ALL=C date -u -R -d "$release_date")" ] ||
        package_fail "the changelog's date '$(dpkg-parsechangelog -l "$changelog" -S Date)' is not $release_date"
    [ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$(field Maintainer)" ] ||
        package_fail "the changelog is not signed by the Maintainer, $(field Maintainer)"

    # The licence in the copyright file is LICENSE's, word for word.
    sed -n '/^License: MIT$/,$p' "$root/usr/share/doc/kolvane/copyright" | tail -n +2 |
        sed -n '/^License: MIT$/,$p' | tail -n +2 | sed 's/^ //; s/^\.$//' >"$root/license"
    tail -n +5 "$KOLVANE_ROOT/LICENSE" | diff - "$root/license" >&2 ||
        package_fail "the copyright file's licence text differs from LICENSE"
    grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$KOLVANE_ROOT/LICENSE")" \
        "$root/usr/share/doc/kolvane/copyright" || package_fail "the copyright file lacks LICENSE's notice"

    # The committed icons, each of its size; their pixels (the rounded,
    # transparent corners among them) are the screenshot test's to check.
    local icon
    for size in "${ICON_SIZES[@]}"; do
        icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/kolvane.png
        file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
            package_fail "the ${size}x$size icon is not a $size x $size PNG: $(file -b "$icon")"
        cmp -s "$icon" "$KOLVANE_ROOT/packaging/icons/kolvane-$size.png" ||
            package_fail "the ${size}x$size icon is not packaging/icons/kolvane-$size.png"
    done

    rm -rf "$root"
    echo "package check: $deb is complete"
}
