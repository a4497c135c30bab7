#!/bin/sh
# Checks the Windows download as a Windows user gets it: the program, a
# readme that Notepad shows as lines (CR LF), the licence, and the published
# checksum that matches the zip, and a program of at most 200 KB.
# Usage: windows_zip_test.sh varnhelm-<version>-windows-x64.zip
set -eu
zip=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# SHA256SUMS lists every download beside it, and each matches.
for download in "$(dirname "$zip")"/*; do
    name=$(basename "$download")
    [ "$name" = SHA256SUMS ] || grep -q " $name\$" "$(dirname "$zip")/SHA256SUMS" \
        || fail "SHA256SUMS does not list $name"
done
(cd "$(dirname "$zip")" && sha256sum -c SHA256SUMS >/dev/null) || fail "a download does not match SHA256SUMS"
unzip -q "$zip" -d "$work"
for file in varnhelm.exe README.txt LICENSE.txt; do
    [ -s "$work/$file" ] || fail "the zip lacks $file"
done
[ "$(ls "$work" | wc -l)" -eq 3 ] || fail "the zip holds more than the program, its readme and licence"
size=$(stat -c %s "$work/varnhelm.exe")
[ "$size" -le 204800 ] || fail "varnhelm.exe is $size bytes, over 200 KB"
lines=$(wc -l <"$work/README.txt")
crlf=$(grep -c "$(printf '\r')\$" "$work/README.txt" || true)
[ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] || fail "README.txt has $crlf of $lines lines ending in CR LF"
for text in "Select Source File..." "Open Corrupted File..." "Reading OK" "Reparation OK" \
    "Error opening file" "Error reading file" "Error writing file" "Select a source file first" \
    "Get-FileHash"; do
    grep -qF "$text" "$work/README.txt" || fail "README.txt never mentions $text"
done
echo "windows zip: program, readme (CR LF) and licence, matching its checksum"
