#!/bin/bash
# Uses the real program the way a person does, on a real X server: presses
# its buttons with the mouse, types paths into its open-file dialog, closes
# its window, and checks the files' bytes afterwards.
# Usage: end_to_end.sh PROGRAM CLOSE-WINDOW-HELPER   (needs DISPLAY; ctest runs
# it under xvfb-run)
set -euo pipefail
program=$1
close_window=$2
for tool in xdotool xprop cmp head; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -z "${E2E_SHOT:-}" ] || import -window root "$E2E_SHOT"; exit 1; }

header=2560
head -c $((header * 3)) /dev/urandom >"$work/intact clip.avi"
head -c 100000 /dev/urandom >"$work/damaged.avi"
head -c 100000 /dev/urandom >"$work/left alone.avi"
cp "$work/damaged.avi" "$work/damaged.orig"
cp "$work/left alone.avi" "$work/left alone.orig"

# Waits for a visible window whose name matches; prints its id.
wait_for_window() {
    for _ in $(seq 100); do
        if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

wait_until_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

"$program" 2>"$work/stderr" &
pid=$!
form=$(wait_for_window '^Varnhelm$') || fail "the window did not open"
eval "$(xdotool getwindowgeometry --shell "$form")"
xprop -id "$form" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "the window has no 32x32 icon"
hints=$(xprop -id "$form" WM_NORMAL_HINTS)
for size in "minimum size: 343 by 80" "maximum size: 343 by 80"; do
    echo "$hints" | grep -q "$size" || fail "the window manager is not told: $size"
done
# Button centres, from the form's layout: both buttons start at x 224 and are
# 113 wide; the first spans y 8-30, the second 32-54.
button_x=$((X + 280))
source_button_y=$((Y + 19))
repair_button_y=$((Y + 43))

press() { xdotool mousemove --sync "$button_x" "$1" click 1; }

# Answers the open-file dialog: replaces whatever name it offers with $1 and
# presses Enter, or presses Escape after typing when $2 is "cancel".
answer_dialog() {
    dialog=$(wait_for_window '^Open$') || fail "the open-file dialog did not open"
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 15 "$1"
    sleep 0.3
    local key=Return
    [ "${2:-}" != cancel ] || key=Escape
    # The first key may only close the name box's completion list.
    for _ in 1 2 3; do
        xdotool key "$key"
        sleep 0.3
        xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || break
    done
    wait_until_gone '^Open$' || fail "the open-file dialog did not close"
    sleep 0.3
}

# Before any capture there is no header to write: no dialog, no change.
press "$repair_button_y"
sleep 1
if xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then
    fail "the repair opened a dialog without a header to write"
fi
cmp -s "$work/damaged.avi" "$work/damaged.orig" || fail "a refused repair changed the file"

press "$source_button_y"
answer_dialog "$work/intact clip.avi"

press "$repair_button_y"
answer_dialog "$work/damaged.avi"
cmp -s -n $header "$work/damaged.avi" "$work/intact clip.avi" \
    || fail "the damaged file does not start with the intact clip's header"
cmp -s -i $header "$work/damaged.avi" "$work/damaged.orig" \
    || fail "the repair changed bytes past the header"
[ "$(stat -c %s "$work/damaged.avi")" -eq 100000 ] || fail "the repair changed the file's length"

press "$repair_button_y"
answer_dialog "$work/left alone.avi" cancel
cmp -s "$work/left alone.avi" "$work/left alone.orig" || fail "a cancelled repair changed the file"

"$close_window" "$form"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "closing the window ended the program with exit code $status"
echo "end to end: refusal, capture, repair, cancel and close all behaved"
