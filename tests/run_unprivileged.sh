#!/bin/sh
# Runs a test program as the unprivileged user "nobody" when started as root,
# for the cases in which root's disregard of file modes would hide a fault.
# The program is copied to a folder "nobody" can reach, since the build tree
# may sit where it cannot.
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
chmod 755 "$folder" "$folder/$(basename "$program")"
cd "$folder"
setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$folder/$(basename "$program")" "$@"
