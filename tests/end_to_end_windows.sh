#!/bin/sh
# Uses the real varnhelm.exe under Wine the way a person does, through a
# small driver program that presses its buttons and answers the system's
# open-file dialog with a typed path, then checks the files' bytes.
# Usage: end_to_end_windows.sh SESSION-DIR VARNHELM.EXE DRIVE_VARNHELM.EXE
set -eu
session=$(dirname "$0")/wine_session.sh
dir=$1
"$session" put "$dir" "$2" "$3"

files="$dir/files"
rm -rf "$files"
mkdir "$files"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$files"
clip() { head -c "$2" /dev/urandom >"$files/$1"; [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$files/$1"; }
windows() { printf 'Z:%s' "$files/$1" | tr / '\\'; }
fail() { echo "FAIL: $*" >&2; exit 1; }
drive() { "$session" run "$dir" drive_varnhelm.exe 'varnhelm.exe' "$@" || fail "the run stopped: $*"; }
header=2560

source_name="Urlaub été 日本.avi"
clip "$source_name" $((header * 3))
clip damaged.avi 100000
clip short.avi 1000
clip "read only.avi" 100000
cp "$files/damaged.avi" "$files/damaged.orig"
cp "$files/read only.avi" "$files/read only.orig"
chmod 444 "$files/read only.avi"

echo "the keyboard, the refusal before any capture, a cancelled dialog, closing"
drive focused1 key enter cancel status "" focused1 key space cancel \
      key tab focused2 key enter nodialog status "Select a source file first" damaged "" \
      key escape press2 nodialog close
drive focused1 key escape altf4
# Escape is no shortcut for either button, also once a header is held.
drive press1 choose "$(windows "$source_name")" status "Reading OK" key escape nodialog close
cmp -s "$files/damaged.avi" "$files/damaged.orig" || fail "a refused repair changed the file"

echo "capture and repair, the dialog offering the last path, a cancelled repair"
drive press1 choose "$(windows "$source_name")" status "Reading OK" source "$source_name" \
      press2 offered "$source_name" choose "$(windows damaged.avi)" status "Reparation OK" damaged damaged.avi \
      press2 cancel status "Reparation OK" close
cmp -s -n $header "$files/damaged.avi" "$files/$source_name" || fail "the header was not written"
cmp -s -i $header "$files/damaged.avi" "$files/damaged.orig" || fail "bytes past the header changed"
[ "$(stat -c %s "$files/damaged.avi")" -eq 100000 ] || fail "the repair changed the file's length"

echo "what a screen reader is told: every outcome, a repeated one too, read through MSAA as it comes"
drive press2 nodialog announced "Select a source file first" \
      press2 nodialog announced "Select a source file first" \
      press1 choose "$(windows "$source_name")" announced "Reading OK" \
      press1 choose "$(windows "$source_name")" announced "Reading OK" close

echo "a missing file, a read-only file, a short source, a failed capture withdrawing the header"
drive press1 choose "$(windows "$source_name")" status "Reading OK" \
      press2 choose "$(windows missing.avi)" status "Error opening file" damaged missing.avi \
      press2 choose "$(windows "read only.avi")" status "Error opening file" \
      press1 choose "$(windows short.avi)" status "Error reading file" \
      press2 nodialog status "Select a source file first" \
      press1 choose "$(windows "$source_name")" status "Reading OK" \
      press1 choose "$(windows gone.avi)" status "Error opening file" source gone.avi \
      press2 nodialog status "Select a source file first" close
[ ! -e "$files/missing.avi" ] || fail "the repair created a missing file"
[ ! -e "$files/gone.avi" ] || fail "the capture created a missing file"
cmp -s "$files/read only.avi" "$files/read only.orig" || fail "a read-only file was changed"
echo "end to end under Wine: every case behaved"
