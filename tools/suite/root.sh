# SPDX-License-Identifier: MIT
# Fresh minimal Debian roots for the suite tests (tools/suite/); source it,
# do not run it. The one place that makes, enters and removes such a root:
#
# suite_base SUITE: prints the path of build/suite/<suite>.tar, a minimal root
#   of that suite (debootstrap --variant=minbase from apt's own mirror), made
#   once and kept there between runs; a run that finds it unpacks a new copy.
#   Remove it to bootstrap again (CI starts from an empty build/ and so always
#   bootstraps afresh).
# root_enter SUITE [x11]: unpacks a new copy of that base into build/suite/
#   and sets ROOT to it, with /proc, /sys and /dev mounted and the host's name
#   servers; with x11 also the host's X sockets, for a program inside that
#   shows its window on an X server outside. root_leave (the caller's EXIT
#   trap) ends what runs in it, unmounts everything and removes it.
# root_run COMMAND: runs COMMAND with bash in ROOT as root, in a clean
#   environment, with no standard input.
# root_clone_head: clones this checkout's committed HEAD into
#   ROOT/home/project and prints its commit; it notes uncommitted changes,
#   which are not part of it.
#
# Chroot and mount need root: a script that sources this runs itself again
# through sudo when it is not root (root_as_root "$0" "$@").

SUITE_DIR="$KOLVANE_ROOT/build/suite"

root_as_root() {
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo --preserve-env=KOLVANE_JOBS,CMAKE_BUILD_PARALLEL_LEVEL,CTEST_PARALLEL_LEVEL,NODE_EXTRA_CA_CERTS \
            bash "$@"
    fi
}

# The mirror apt uses on this machine: the first URI of its Debian sources
# that ends in /debian (not the security archive's), from a deb822 .sources
# file or a one-line sources.list entry (options in brackets skipped).
suite_mirror() {
    local mirror
    mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
        tr ' ' '\n' | grep -m1 '/debian/*$' || true)
    [ -n "$mirror" ] || mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\/debian\/*\)[[:space:]].*/\2/p' \
        /etc/apt/sources.list 2>/dev/null | head -n 1)
    if [ -z "$mirror" ]; then
        echo "no Debian mirror in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
        return 1
    fi
    echo "$mirror"
}

suite_base() {
    local suite=$1 base=$SUITE_DIR/$1.tar
    if [ ! -s "$base" ]; then
        local mirror staging
        mirror=$(suite_mirror) || return 1
        mkdir -p "$SUITE_DIR"
        staging=$(mktemp -d "$SUITE_DIR/bootstrap-$suite.XXXXXX")
        echo "debootstrap --variant=minbase $suite from $mirror" >&2
        if ! debootstrap --variant=minbase "$suite" "$staging" "$mirror" >"$SUITE_DIR/debootstrap-$suite.log" 2>&1; then
            tail -n 20 "$SUITE_DIR/debootstrap-$suite.log" >&2
            root_remove "$staging"
            echo "debootstrap of $suite failed; the log is build/suite/debootstrap-$suite.log" >&2
            return 1
        fi
        # Written under another name first, so that an interrupted run
        # leaves no half tarball for the next one to trust.
        tar -C "$staging" -cf "$base.part" . && mv "$base.part" "$base"
        root_remove "$staging"
    fi
    echo "$base"
}

# The mount points under a folder, deepest first.
root_mounts() {
    local folder
    folder=$(realpath -m "$1")
    awk -v folder="$folder" '{ gsub(/\\040/, " ", $5); if ($5 == folder || index($5, folder "/") == 1) print $5 }' \
        /proc/self/mountinfo | sort -r
}

# Ends every process whose root is the folder (an X server, Wine's server,
# a browser the suite left), unmounts what is mounted under it and removes
# it. It refuses to remove a folder that still has a mount under it, so
# that the host's /dev or /sys can never be deleted through it.
root_remove() {
    local folder=$1 link pid mount
    [ -d "$folder" ] || return 0
    folder=$(realpath "$folder")
    for link in /proc/[0-9]*/root; do
        if [ "$(readlink "$link" 2>/dev/null)" = "$folder" ]; then
            pid=${link#/proc/}
            kill -KILL "${pid%/root}" 2>/dev/null || true
        fi
    done
    for mount in $(root_mounts "$folder"); do
        umount -l "$mount" 2>/dev/null || true
    done
    if [ -n "$(root_mounts "$folder")" ]; then
        echo "still mounted under $folder, not removed:" >&2
        root_mounts "$folder" >&2
        return 1
    fi
    rm -rf --one-file-system "$folder"
}

root_enter() {
    local suite=$1 x11=${2:-} base
    base=$(suite_base "$suite") || return 1
    # Roots that an earlier run left (killed before its trap ran) go first;
    # each folder is named after the process that made it.
    local old
    for old in "$SUITE_DIR"/root-*; do
        [ -d "$old" ] || continue
        if ! kill -0 "${old##*-}" 2>/dev/null; then
            root_remove "$old" || return 1
        fi
    done
    ROOT=$SUITE_DIR/root-$suite-$$
    root_remove "$ROOT" || return 1
    mkdir -p "$ROOT"
    tar -C "$ROOT" -xf "$base"
    cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
    mount -t proc proc "$ROOT/proc"
    # Slaves, so that unmounting them never reaches the host's own mounts.
    mount --rbind /sys "$ROOT/sys" && mount --make-rslave "$ROOT/sys"
    mount --rbind /dev "$ROOT/dev" && mount --make-rslave "$ROOT/dev"
    # Only where asked: X servers started inside must not see the host's.
    if [ "$x11" = x11 ]; then
        mkdir -p /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
        mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
    fi
    # The certificates this machine trusts go in as Node's extra ones, so
    # that npm reaches its registry from inside as it does from here, also
    # behind a proxy whose CA only this machine's administrator added: its
    # own NODE_EXTRA_CA_CERTS where set, else the system's bundle.
    ROOT_ENVIRONMENT=(HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
    local certificates=${NODE_EXTRA_CA_CERTS:-/etc/ssl/certs/ca-certificates.crt}
    if [ -f "$certificates" ]; then
        cp "$certificates" "$ROOT/etc/host-node-extra-ca.crt"
        ROOT_ENVIRONMENT+=(NODE_EXTRA_CA_CERTS=/etc/host-node-extra-ca.crt)
    fi
}

root_leave() {
    local status=0
    if [ -n "${ROOT:-}" ]; then
        root_remove "$ROOT" || status=$?
    fi
    suite_hand_back
    return $status
}

# Run through sudo, the tarballs and logs go back to the user who ran it,
# so that build/ stays theirs to remove.
suite_hand_back() {
    if [ -n "${SUDO_UID:-}" ] && [ -d "$SUITE_DIR" ]; then
        chown "$SUDO_UID:$SUDO_GID" "$SUITE_DIR" "$SUITE_DIR"/*.tar "$SUITE_DIR"/*.log 2>/dev/null || true
    fi
}

root_run() {
    env -i "${ROOT_ENVIRONMENT[@]}" chroot "$ROOT" /bin/bash -c "$1" </dev/null
}

root_clone_head() {
    local git=(git -c safe.directory='*' -C "$KOLVANE_ROOT") commit
    commit=$("${git[@]}" rev-parse HEAD)
    if [ -n "$("${git[@]}" status --porcelain --untracked-files=no)" ]; then
        echo "note: uncommitted changes are not part of this run, which tests $commit" >&2
    fi
    git -c safe.directory='*' clone -q --no-checkout "$KOLVANE_ROOT" "$ROOT/home/project"
    git -C "$ROOT/home/project" checkout -q "$commit"
    echo "$commit"
}
