#!/bin/bash
# Uses the real program the way a blind person does: with the Orca screen
# reader, the keyboard only, on an X server with a window manager. Orca speaks
# through speech-dispatcher, whose output module here writes every utterance
# to a file instead of a sound card; each step checks what was said.
# Usage: screen_reader.sh PROGRAM   (starts its own X server, D-Bus session,
# speech server and screen reader, and ends them all)
set -euo pipefail
program=$1
for tool in Xvfb openbox dbus-daemon speech-dispatcher orca xdotool cmp head; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
helpers=()
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    local helper
    for helper in "${helpers[@]}"; do kill "$helper" 2>/dev/null || true; done
    [ ! -f "$work/speechd.pid" ] || kill "$(cat "$work/speechd.pid")" 2>/dev/null || true
    [ -z "${DBUS_SESSION_BUS_PID:-}" ] || kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
spoken=$work/spoken
mark=0
fail() {
    echo "FAIL: $*" >&2
    echo "--- spoken since the step began:" >&2
    tail -n +$((mark + 1)) "$spoken" >&2 || true
    if [ -s "$work/stderr" ]; then
        echo "--- the program's stderr, last lines:" >&2
        tail -n 30 "$work/stderr" >&2
    fi
    exit 1
}

mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache" "$work/run" \
    "$work/speechd/modules"
chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY WAYLAND_DISPLAY

# The X server picks a free display itself and names it on the descriptor.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
helpers+=($!)
read -r -t 10 display_number <&"$display_fd" || fail "the X server did not start"
exec {display_fd}>&-
export DISPLAY=:$display_number
openbox >"$work/openbox.log" 2>&1 &
helpers+=($!)
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r bus_pid; echo "DBUS_SESSION_BUS_ADDRESS='$address' DBUS_SESSION_BUS_PID=$bus_pid"; })"
export DBUS_SESSION_BUS_ADDRESS

# Speech goes to a file, one utterance a line; no sound device is needed.
cat >"$work/speechd/speechd.conf" <<EOF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "en"
AudioOutputMethod "libao"
EOF
echo "default_driver=null" >"$HOME/.libao"
cat >"$work/speechd/modules/file.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $spoken"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "plain"
EOF
: >"$spoken"
speech-dispatcher -d -t 0 -C "$work/speechd" -P "$work/speechd.pid" >"$work/speechd.log" 2>&1 \
    || fail "speech-dispatcher did not start"
# Orca's debug log, which slows it down a great deal, only when asked for.
orca_debug=()
[ -z "${SCREEN_READER_LOG:-}" ] || orca_debug=(--debug-file="$SCREEN_READER_LOG")
orca --replace "${orca_debug[@]}" >"$work/orca.out" 2>&1 &
helpers+=($!)

# Waits until a line spoken since the step began contains $1.
heard() {
    local deadline=$((SECONDS + ${2:-15}))
    until tail -n +$((mark + 1)) "$spoken" | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || fail "never heard: $1"
        sleep 0.1
    done
}
# Waits until nothing more has been said for a while: a person hears the
# echo of what they typed before they go on.
settle() {
    local last=-1 now
    while now=$(wc -l <"$spoken") && [ "$now" != "$last" ]; do
        last=$now
        sleep 0.6
    done
}
# A new step: what is heard from now on counts.
step() { mark=$(wc -l <"$spoken"); echo "step: $*"; }
key() { xdotool key --clearmodifiers "$@"; }
# Orca's own commands: its modifier is Insert on the desktop layout.
orca_key() { xdotool keydown Insert key "$@" keyup Insert; }
dialog_shown() { xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; }

heard "Screen reader on." 30

header=2560
head -c $((header * 3)) /dev/urandom >"$work/intact clip.avi"
head -c 100000 /dev/urandom >"$work/damaged.avi"
cp "$work/damaged.avi" "$work/damaged.orig"

step "start: the window and the focused button"
# Started in the clips' folder, where the dialog first opens.
program=$(realpath "$program")
cd "$work"
"$program" 2>"$work/stderr" &
pid=$!
heard "Varnhelm frame."
heard "Select Source File dot dot dot  push button."
form=$(xdotool search --onlyvisible --name '^Varnhelm$' | head -n 1)

step "Tab visits every control, the empty boxes by their labels"
for expected in "Open Corrupted File dot dot dot  push button." "Source File: text." \
    "Corrupted File: text." "Select Source File dot dot dot  push button."; do
    mark=$(wc -l <"$spoken")
    key Tab
    heard "$expected"
done

step "a repair before any capture is refused, aloud, every time"
key Tab
heard "Open Corrupted File dot dot dot  push button."
for _ in 1 2; do
    mark=$(wc -l <"$spoken")
    key space
    heard "Select a source file first."
done
dialog_shown && fail "the refused repair opened a dialog"

# Answers the open-file dialog with a name typed key by key at a person's
# pace, so that its completion list opens; the first Enter may only close
# that list.
type_into_dialog() {
    heard "File name: text."
    key ctrl+a
    xdotool type --delay 120 "$1"
    for _ in 1 2 3; do
        settle
        key Return
        sleep 0.3
        dialog_shown || return 0
    done
    fail "the dialog did not close"
}

step "a capture: the dialog, the outcome, the window and its focus again"
key shift+Tab
heard "Select Source File dot dot dot  push button."
mark=$(wc -l <"$spoken")
key space
heard "Open dialog"
type_into_dialog "intact clip.avi"
heard "Reading OK."
heard "Select Source File dot dot dot  push button."
[ "$(xdotool getactivewindow)" = "$form" ] || fail "the window is not active after the dialog"

step "keys are spoken again after the dialog"
key Tab
heard "Open Corrupted File dot dot dot  push button."
key shift+Tab
heard "Select Source File dot dot dot  push button."

step "the same outcome again is spoken again; Enter takes the name offered"
key space
heard "File name: text."
key Return
heard "Reading OK."
heard "Select Source File dot dot dot  push button."

step "a cancelled dialog gives the window back"
key space
heard "File name: text."
key Escape
heard "Select Source File dot dot dot  push button."
dialog_shown && fail "Escape did not close the dialog"

step "a repair: the outcome is spoken and the bytes are written"
key Tab
heard "Open Corrupted File dot dot dot  push button."
mark=$(wc -l <"$spoken")
key space
type_into_dialog "damaged.avi"
heard "Reparation OK."
heard "Open Corrupted File dot dot dot  push button."
cmp -s -n $header "$work/damaged.avi" "$work/intact clip.avi" || fail "the header was not written"
cmp -s -i $header "$work/damaged.avi" "$work/damaged.orig" || fail "bytes past the header changed"

# Orca counts a command as pressed twice when the key before it was Enter
# (Qt names both keys alike) less than half a second earlier.
settle
sleep 0.6
step "Orca reads the title bar"
orca_key KP_Enter
heard "Varnhelm"
sleep 1

step "Orca reads the status bar"
orca_key KP_Enter KP_Enter
heard "statusbar."
heard "Reparation OK."

step "Alt+F4 closes the window and ends the program"
key alt+F4
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
# Qt's bridge gives the screen reader 100 ms to answer for each key before it
# hands the key to the program itself and says so; while the dialog lists
# completions for every key typed, Orca often takes longer. Those two lines,
# and no other, are Qt's and expected here.
key_timeouts='^QSpiApplication::(keyEventError  "org.freedesktop.DBus.Error.NoReply"|notifyKeyboardListenerCallback with no queued key called)'
if grep -vqE "$key_timeouts" "$work/stderr"; then
    echo "--- the program's stderr:" >&2
    grep -vE "$key_timeouts" "$work/stderr" | sort | uniq -c | sort -rn | head -n 20 >&2
    fail "the program wrote to stderr"
fi
echo "screen reader: $(grep -cE "$key_timeouts" "$work/stderr") keys answered by Orca after Qt's 100 ms"
echo "screen reader: every control, every outcome and the window after each dialog were spoken"
