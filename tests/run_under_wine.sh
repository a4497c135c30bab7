#!/bin/sh
# Runs a Windows test program under Wine, in a Wine prefix of its own that is
# made for this run and removed after it. Started as root, it runs as the
# unprivileged user "nobody": Wine keeps the read-only attribute as a mode
# bit, which root would ignore.
set -eu
program=$1
shift
folder=$(mktemp -d)
cleanup() {
    $as_user env WINEPREFIX="$WINEPREFIX" "$wineserver" -k 2>/dev/null || true
    rm -rf "$folder"
}
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    chown nobody:nogroup "$folder"
fi
chmod 755 "$folder"
cp "$program" "$folder/"
chmod 755 "$folder/$(basename "$program")"

loader=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

export WINEPREFIX="$folder/prefix"
export HOME="$folder"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap cleanup EXIT

# A wineserver that stays up for the whole run: without it, Wine's helpers
# hold the output open for seconds after each program ends.
$as_user mkdir "$WINEPREFIX"
$as_user env WINEPREFIX="$WINEPREFIX" HOME="$HOME" "$wineserver" -p
$as_user env WINEPREFIX="$WINEPREFIX" HOME="$HOME" "$loader" wineboot -i >/dev/null 2>&1
cd "$folder"
$as_user env WINEPREFIX="$WINEPREFIX" HOME="$HOME" "$loader" "$folder/$(basename "$program")" "$@"
