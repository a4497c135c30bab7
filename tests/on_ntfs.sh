#!/bin/sh
# Runs the file side's NTFS cases on a real NTFS disk: a small image made
# with mkntfs and mounted with ntfs-3g, as a dual-boot or external disk is,
# holding one clip that Windows marks read-only (set with setfattr, as a user
# or a tool would) and one it does not.
# Usage: on_ntfs.sh TRANSFER_TESTS   (mounting needs FUSE; exits 77, skipped,
# where the machine does not let a test mount it)
set -eu
tests=$1
for tool in mkntfs ntfs-3g setfattr fusermount; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
mounted=""
cleanup() {
    [ -z "$mounted" ] || fusermount -u "$work/disk" 2>/dev/null || umount "$work/disk" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/disk"
dd if=/dev/zero of="$work/ntfs.img" bs=1M count=8 status=none
mkntfs --force --fast --quiet "$work/ntfs.img" >/dev/null 2>&1
if ! ntfs-3g "$work/ntfs.img" "$work/disk" 2>"$work/mount.log"; then
    echo "skipped: this machine does not let a test mount FUSE: $(cat "$work/mount.log")"
    exit 77
fi
mounted=yes
head -c 8000 /dev/urandom >"$work/disk/read only.avi"
head -c 8000 /dev/urandom >"$work/disk/plain.avi"
# FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, as Windows' Properties set it.
setfattr -n system.ntfs_attrib_be -v 0x00000021 "$work/disk/read only.avi"
VARNHELM_NTFS_FOLDER="$work/disk" "$tests" --gtest_filter='*OnNtfs*'
