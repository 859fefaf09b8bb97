# SPDX-License-Identifier: MIT
# Shared set-up for tools/run.sh and tools/test.sh; source it, do not run it.
#
# install_packages FILE...: installs the Debian packages listed in the files
# (one a line, '#' starts a comment) that are not installed yet. Does nothing
# when all of them are there, so it is cheap to call on every run. A name
# with an architecture (freeglut3-dev:arm64) first enables that architecture
# in dpkg, as a multiarch install needs, and removes it again when the
# install fails. It installs as root, or through sudo
# when sudo needs no password or can ask for one on the terminal; otherwise,
# and on a machine without apt-get, it installs nothing, says what to do and
# ends the calling script with status 1.

KOLVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_packages() {
    local wanted missing=() package
    wanted=$(sed -e 's/#.*//' "$@" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
    # A name that an installed package provides counts as installed:
    # NodeSource's nodejs, for one, carries its own npm and conflicts with
    # Debian's npm package. Without dpkg nothing counts as installed.
    local provided
    provided=$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
        sed -n 's/^ii  *//p' | tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort -u) || true
    for package in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' &&
            ! grep -qxF "$package" <<<"$provided"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        explain_missing_packages "" "${missing[@]}"
        exit 1
    fi
    local sudo=() why
    if [ "$(id -u)" -ne 0 ]; then
        if ! why=$(sudo_can_install); then
            explain_missing_packages "$why" "${missing[@]}"
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    local arch added=()
    for arch in $(architectures_to_add "${missing[@]}"); do
        "${sudo[@]}" dpkg --add-architecture "$arch"
        added+=("$arch")
    done
    # Another install (a second checkout's tests, the desktop's updater) may
    # hold apt's lock for a while; wait for it rather than fail.
    local lock=(-o DPkg::Lock::Timeout=600) status=0
    "${sudo[@]}" apt-get "${lock[@]}" update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null ||
        status=$?
    if [ "$status" -eq 0 ]; then
        # fontconfig's trigger can write its caches before a later package's
        # scripts touch a font folder again (Debian 12's X11 Type1 fonts),
        # which leaves that folder's cache stale. The first program to use
        # fontconfig then rebuilds it itself, and openbox, the window tests'
        # window manager, started so slowly the first time that a window
        # mapped as it started went unanswered (docs/testing.md).
        if command -v fc-cache >/dev/null 2>&1; then
            "${sudo[@]}" fc-cache >/dev/null 2>&1 || true
        fi
        return 0
    fi
    # A failed install leaves dpkg's architectures as they were: the ones it
    # added go again, unless a partial install put packages of them in.
    echo "$0: the install failed (apt-get status $status)." >&2
    for arch in "${added[@]}"; do
        if "${sudo[@]}" dpkg --remove-architecture "$arch" 2>/dev/null; then
            echo "$0: removed the architecture $arch again, which it had added to dpkg for the install." >&2
        else
            echo "$0: the architecture $arch, which it added to dpkg for the install, stays: packages of it are installed." >&2
        fi
    done
    exit "$status"
}

# architectures_to_add PACKAGE...: the architectures named in the packages
# (freeglut3-dev:arm64) that dpkg does not install yet, one a line.
architectures_to_add() {
    local arch native foreign
    native=$(dpkg --print-architecture)
    foreign=$(dpkg --print-foreign-architectures)
    for arch in $(printf '%s\n' "$@" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
        if [ "$arch" != "$native" ] && ! grep -qx "$arch" <<<"$foreign"; then
            echo "$arch"
        fi
    done
}

# sudo_can_install: whether sudo can run the installation, without a
# password or with one asked for on the terminal (sudo asks there, not on
# standard input); if not, prints why.
sudo_can_install() {
    if ! command -v sudo >/dev/null 2>&1; then
        echo "you are not root, and sudo is not installed"
        return 1
    fi
    sudo -n true 2>/dev/null && return 0
    if ! (exec </dev/tty) 2>/dev/null; then
        echo "you are not root, and sudo needs a password but there is no terminal to ask for it on"
        return 1
    fi
    # The password prompt goes to the terminal too; sudo's own complaints
    # would only come before the one message.
    if ! sudo -v 2>/dev/null; then
        echo "you are not root, and sudo did not let you run commands as root"
        return 1
    fi
}

# explain_missing_packages WHY PACKAGE...: the one message, on standard
# error, of a set-up that cannot install the packages. With apt-get, the
# command that installs them as root; without it (no WHY), their Debian
# names and where the README tells how to build without this script.
explain_missing_packages() {
    local why=$1
    shift
    if [ -z "$why" ]; then
        cat >&2 <<EOF
$0: this machine has no apt-get to install the Debian packages it needs:
    $*
Install them, or what your system calls them, with its own package manager,
then build as README.md says under "Install it", "From source".
EOF
        return
    fi
    local command="" arch
    for arch in $(architectures_to_add "$@"); do
        command+="dpkg --add-architecture $arch && "
    done
    command+="apt-get update && apt-get install --no-install-recommends $*"
    cat >&2 <<EOF
$0: cannot install the Debian packages it needs: $why.
Nothing was installed. Install them as root, then run this again:
    su -c '$command'
EOF
}

# The sizes of the menu icons in packaging/icons/kolvane-<size>.png, smallest
# first, read from the folder. They are listed once, in KOLVANE_ICON_SIZES of
# tools/pictures/CMakeLists.txt; the test screenshot.committed fails when the
# folder holds any other file, and cmake/Packaging.cmake installs them all.
mapfile -t ICON_SIZES < <(find "$KOLVANE_ROOT/packaging/icons" -maxdepth 1 -name 'kolvane-*.png' \
    -printf '%f\n' | sed -n 's/^kolvane-\([0-9][0-9]*\)[.]png$/\1/p' | sort -n)

# jobs_count: how many jobs a build or test run of a script starts: all cores,
# or KOLVANE_JOBS, which the CTest checks set to what CTest reserved for them.
jobs_count() {
    if [ -n "${KOLVANE_JOBS:-}" ]; then
        echo "$KOLVANE_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# stop_process PID: ends a background process and reaps it; no-op without a PID.
stop_process() {
    if [ -n "${1:-}" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# start_xvfb DIR SIZE: starts a private Xvfb (SIZE like 640x480) on a display
# it picks itself, exports DISPLAY and sets XVFB_PID, which the caller stops
# with stop_process in its EXIT trap. Its log goes to DIR/xvfb.log. Xvfb
# writes the display number once it accepts connections, so reading it is the
# wait for the server.
start_xvfb() {
    local dir=$1 size=$2 fd display_number
    rm -f "$dir/displayfd"
    mkfifo "$dir/displayfd"
    exec {fd}<>"$dir/displayfd"
    Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if ! read -r -t 30 -u "$fd" display_number; then
        exec {fd}<&-
        echo "Xvfb did not start within 30 s:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi
    exec {fd}<&-
    rm -f "$dir/displayfd"
    export DISPLAY=":$display_number"
}
