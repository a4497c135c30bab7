#!/bin/sh
# Installs the Debian package the way a user does, checks that every file a
# desktop needs is in place and that the installed program opens its window,
# then removes it and checks that nothing is left. Changes the system: run it
# as root on a machine meant for it (CI does).
# Usage: package_test.sh VARNHELM.DEB
set -eu
deb=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
id=invalid.varnhelm.varnhelm

lintian --fail-on error,warning "$deb" || fail "lintian found faults"
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland || fail "the package does not bring Qt's Wayland plugin"

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
listed=$(dpkg -L varnhelm)
expected="/usr/bin/varnhelm /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
/usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/doc/varnhelm/copyright"
for size in 16 24 32 48 64 128 256; do
    expected="$expected /usr/share/icons/hicolor/${size}x$size/apps/$id.png"
done
for file in $expected; do
    echo "$listed" | grep -qx "$file" || fail "the package does not list $file"
    [ -e "$file" ] || fail "$file is not installed"
done
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "the installed .desktop file is not valid"
"$(dirname "$0")/hardening_test.sh" /usr/bin/varnhelm || fail "the packaged program is not hardened"

home=$(mktemp -d)
HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    /usr/bin/varnhelm 2>/dev/null &
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^Varnhelm\$" >/dev/null 2>&1 && { kill $!; exit 0; }
        sleep 0.1
    done
    kill $! 2>/dev/null
    exit 1' || fail "the installed program showed no window"
rm -rf "$home"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q varnhelm >/dev/null
for file in $expected; do
    [ ! -e "$file" ] || fail "$file is left after the package was removed"
done
echo "package: installs, opens its window, and leaves nothing behind"
