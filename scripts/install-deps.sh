#!/bin/sh
# Installs, from the distribution's packages, whichever of the packages named
# on the command line are not installed yet. Uses sudo when not run as root;
# without a way to become root, says what to install and how, and stops.
set -eu
missing=""
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -n "$missing" ] || exit 0

cannot_install() {
    cat >&2 <<MESSAGE
Varnhelm needs these packages, which are not installed:
 $missing
$1 Ask whoever looks after this computer to run, as root:

    apt-get install$missing

then run this command again.
MESSAGE
    exit 1
}

as_root=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || cannot_install "You are not root, and sudo is not installed."
    # Asks for the password once, if it is needed; fails if sudo won't serve.
    sudo -v 2>/dev/null || cannot_install "You are not root, and may not use sudo."
    as_root="sudo"
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get -o DPkg::Lock::Timeout=600 update -q
# shellcheck disable=SC2086
$as_root apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
