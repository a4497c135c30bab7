#!/bin/bash
# Starts the real program on a Wayland desktop with no X server in sight: a
# headless sway (run as "nobody" when started as root; sway refuses root),
# QT_QPA_PLATFORM unset and only WAYLAND_DISPLAY set. Checks that Qt's
# Wayland plugin draws it, that sway maps one 343 x 80 window of fixed size
# under the desktop id, that stderr stays clean, and that closing the window
# ends the program with code 0.
# Usage: wayland_test.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
id=invalid.varnhelm.varnhelm
for tool in sway swaymsg jq; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
fail() { echo "FAIL: $*" >&2; [ ! -s "$work/stderr" ] || cat "$work/stderr" >&2; exit 1; }

# Run straight from this shell, not through a function, so that $! is the
# program's own process.
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

work=$(mktemp -d)
chmod 755 "$work"
sway_pid=""
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$sway_pid" ] || kill "$sway_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/run" "$work/home"
chmod 700 "$work/run"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$work/run" "$work/home"
echo "output HEADLESS-1 resolution 1024x768" >"$work/sway.conf"
session=(env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8)

"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
    ls "$work/run"/sway-ipc.*.sock >/dev/null 2>&1 && [ -S "$work/run/wayland-1" ] && break
    sleep 0.1
done
socket=$(ls "$work/run"/sway-ipc.*.sock 2>/dev/null) || fail "sway did not start: $(tail -3 "$work/sway.log")"
sway() { "${as_user[@]}" "${session[@]}" SWAYSOCK="$socket" swaymsg "$@"; }

"${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY=wayland-1 "$program" >/dev/null 2>"$work/stderr" &
pid=$!
window() { sway -t get_tree | jq -c "[.. | objects | select(.app_id? == \"$id\")]"; }
for _ in $(seq 100); do
    [ "$(window | jq length)" -eq 1 ] && break
    sleep 0.1
done
found=$(window)
[ "$(echo "$found" | jq length)" -eq 1 ] || fail "no window with app_id $id was mapped: $found"
[ "$(echo "$found" | jq -r '.[0].name')" = Varnhelm ] || fail "the window's title is not Varnhelm: $found"
grep -q "libqwayland" "/proc/$pid/maps" || fail "Qt's Wayland plugin does not draw the window"
! grep -q "libqxcb" "/proc/$pid/maps" || fail "the window went through X"

size() { window | jq -r '.[0].geometry | "\(.width)x\(.height)"'; }
[ "$(size)" = 343x80 ] || fail "the window is $(size), not 343x80"
[ "$(window | jq -r '.[0].type')" = floating_con ] || fail "a fixed-size window should float: $(window)"
sway "[app_id=\"$id\"] resize set 600 300" >/dev/null || true
sleep 0.5
[ "$(size)" = 343x80 ] || fail "the window could be resized to $(size)"

sway "[app_id=\"$id\"] kill" >/dev/null
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "closing the window ended the program with exit code $status"
[ ! -s "$work/stderr" ] || fail "the program wrote to stderr"
echo "wayland: drawn by Qt's Wayland plugin, one fixed 343x80 window under $id, closed with code 0"
