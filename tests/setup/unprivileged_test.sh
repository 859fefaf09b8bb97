#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/setup/unprivileged_test.sh CASE: tools/setup.sh's install_packages as
# a regular user, who cannot install: the user nobody when this runs as root,
# else the caller. It runs with an empty environment, no terminal (setsid)
# and a PATH of only the commands the set-up uses, without those the case
# takes away, on a list of packages of which some are not installed. It
# checks the status and the whole message, word for word.
#
#   nothing-missing      every package is installed: status 0, silence
#   no-sudo              apt-get and dpkg but no sudo
#   sudo-needs-password  sudo, which asks nobody for a password, and no
#                        terminal to ask on
#   no-apt-get           dpkg but no apt-get
#   no-dpkg              neither: nothing counts as installed
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
case_name=$1

fail() {
    echo "setup test $case_name: $*" >&2
    exit 1
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-setup-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/home"

# bash and coreutils are essential packages, on every Debian. The two absent
# names are no Debian package; an architecture that dpkg does not install
# yet is taken from a fixed list, so that the root command must add it.
foreign=$(dpkg --print-foreign-architectures 2>/dev/null || true)
arch=""
for candidate in s390x ppc64el mips64el riscv64 armel; do
    if ! grep -qx "$candidate" <<<"$foreign"; then
        arch=$candidate
        break
    fi
done
[ -n "$arch" ] || fail "every candidate architecture is already installed"
installed="bash coreutils"
absent="kolvane-absent-package kolvane-absent-package:$arch"

# The commands the set-up uses; the case decides which of dpkg, apt-get and
# sudo are there too.
commands=(bash cat dirname find grep id sed sort tr)
case $case_name in
    nothing-missing) absent="" commands+=(dpkg dpkg-query apt-get) ;;
    no-sudo) commands+=(dpkg dpkg-query apt-get) ;;
    sudo-needs-password) commands+=(dpkg dpkg-query apt-get sudo) ;;
    no-apt-get) commands+=(dpkg dpkg-query) ;;
    no-dpkg) ;;
    *) fail "no such case" ;;
esac
for command in "${commands[@]}"; do
    path=$(command -v "$command") || fail "$command is not installed"
    ln -s "$path" "$scratch/bin/$command"
done
# This list's comments and blank lines, as the lists in tools/packages have.
printf '# packages\n%s\n\n%s # and a comment\n' "$installed" "$absent" >"$scratch/packages.txt"
chmod -R a+rX "$scratch"

# nobody may still search and read every folder, so that neither the
# checkout's permissions nor those of a root made for CI (debootstrapped into
# a folder only root may enter) stand in the way; writing, and so
# installing, takes root as before.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=+dac_read_search
        --ambient-caps=+dac_read_search)
elif [ "$case_name" = sudo-needs-password ] && sudo -n true 2>/dev/null; then
    echo "setup test $case_name: skipped, sudo needs no password for $(id -un)"
    exit 77
fi
status=0
"${as_user[@]}" setsid -w env -i HOME="$scratch/home" PATH="$scratch/bin" \
    bash -c 'source "$1/tools/setup.sh" && install_packages "$2"; echo "returned $?"' \
    tools/run.sh "$PWD" "$scratch/packages.txt" >"$scratch/stdout" 2>"$scratch/stderr" || status=$?

expected_status=1
expected_stdout=""
case $case_name in
    nothing-missing)
        expected_status=0
        expected_stdout="returned 0"
        expected_stderr=""
        ;;
    no-sudo | sudo-needs-password)
        if [ "$case_name" = no-sudo ]; then
            why="you are not root, and sudo is not installed"
        else
            why="you are not root, and sudo needs a password but there is no terminal to ask for it on"
        fi
        expected_stderr="tools/run.sh: cannot install the Debian packages it needs: $why.
Nothing was installed. Install them as root, then run this again:
    su -c 'dpkg --add-architecture $arch && apt-get update && apt-get install --no-install-recommends kolvane-absent-package kolvane-absent-package:$arch'"
        ;;
    no-apt-get | no-dpkg)
        names="kolvane-absent-package kolvane-absent-package:$arch"
        if [ "$case_name" = no-dpkg ]; then
            names="bash coreutils $names"
        fi
        expected_stderr="tools/run.sh: this machine has no apt-get to install the Debian packages it needs:
    $names
Install them, or what your system calls them, with its own package manager,
then build as README.md says under \"Install it\", \"From source\"."
        ;;
esac

stdout=$(cat "$scratch/stdout")
stderr=$(cat "$scratch/stderr")
ok=1
[ "$status" -eq "$expected_status" ] || { echo "status $status, expected $expected_status"; ok=0; }
[ "$stdout" = "$expected_stdout" ] || { printf 'stdout:\n%s\nexpected:\n%s\n' "$stdout" "$expected_stdout"; ok=0; }
[ "$stderr" = "$expected_stderr" ] || { printf 'stderr:\n%s\nexpected:\n%s\n' "$stderr" "$expected_stderr"; ok=0; }
[ "$ok" -eq 1 ] || fail "the set-up did not say what it should"
echo "setup test $case_name: status $status, as expected; its message:"
cat "$scratch/stderr"
