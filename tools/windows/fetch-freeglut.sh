#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches Debian's freeglut source package with apt, checks it against the
# digests in cmake/windows/freeglut.sha256 and unpacks it, Debian's patches
# applied, into DIR/source.
#
#   tools/windows/fetch-freeglut.sh DIR
#
# Debian has no freeglut built for MinGW, so the Windows build compiles this
# source itself. apt runs with a configuration of its own in DIR/apt: a
# sources list with only the deb-src line it needs, made from the mirror this
# machine is configured with, and its own lists and cache folders. The
# machine's apt configuration and state stay as they are, and no root is
# needed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
digests="$root/cmake/windows/freeglut.sha256"
dir=$1
# The Debian version is the one whose .dsc the digests name.
version=$(sed -n 's/^[0-9a-f]\{64\}  freeglut_\(.*\)\.dsc$/\1/p' "$digests")
suite=bookworm

# The first Debian mirror of the machine's configuration, from a deb822
# .sources file or a one-line sources.list entry.
mirror() {
    local uri
    uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        tr ' ' '\n' | grep -m1 '/debian/*$' || true)
    if [ -z "$uri" ]; then
        uri=$(sed -n 's/^deb\(-src\)\?[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\/debian\/*\)[[:space:]].*/\3/p' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n1 || true)
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

apt_dir="$dir/apt"
rm -rf "$apt_dir" "$dir/download" "$dir/source"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/lists/partial" \
    "$apt_dir/cache/archives/partial" "$dir/download"
cat >"$apt_dir/sources.list.d/debian.sources" <<SOURCES
Types: deb-src
URIs: $(mirror)
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES

options=(
    -o Dir::Etc::SourceList=/dev/null
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    # Its own folders need no lock of the system's, and as root apt would
    # otherwise hand the download to its _apt user, who cannot write here.
    -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)"
    -qq
)
apt-get "${options[@]}" update
(cd "$dir/download" && apt-get "${options[@]}" source --download-only "freeglut=$version")
(cd "$dir/download" && sha256sum --quiet --strict -c "$digests")
# The .dsc is signed by its uploader, whose key is not on every machine;
# dpkg-source then warns but still checks the tarballs against the .dsc.
dpkg-source --no-copy -x "$dir/download/freeglut_$version.dsc" "$dir/source" >"$dir/unpack.log" 2>&1
