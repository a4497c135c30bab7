#!/bin/sh
# Builds the packages twice, as two builders would: in two folders of
# different names, the first with the changelog's date given, the second
# with umask 002, another time zone and no SOURCE_DATE_EPOCH. The .deb and
# the .zip must come out the same, byte for byte.
# Usage: reproducible_packages.sh   (from the source tree; takes minutes)
set -eu
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tracked files only, as an exported tree has them: no .git.
export_to() {
    mkdir -p "$1"
    git ls-files -z | xargs -0 tar -cf - | tar -xf - -C "$1"
}
export_to "$work/first"
export_to "$work/a second builder's tree"

date=$(date -d "$(dpkg-parsechangelog -l packaging/changelog -S Date)" +%s)
(cd "$work/first" && SOURCE_DATE_EPOCH=$date scripts/package.sh >/dev/null)
(cd "$work/a second builder's tree" && umask 002 && unset SOURCE_DATE_EPOCH \
    && TZ=Pacific/Auckland scripts/package.sh >/dev/null)

for package in "varnhelm_*_amd64.deb" "varnhelm-*-windows-x64.zip"; do
    # shellcheck disable=SC2086
    first=$(cd "$work/first/dist" && sha256sum $package)
    # shellcheck disable=SC2086
    second=$(cd "$work/a second builder's tree/dist" && sha256sum $package)
    [ "$first" = "$second" ] || fail "two builds differ: $first / $second"
    echo "same: $first"
done
echo "reproducible: the .deb and the .zip are the same from both builders"
