#!/bin/sh
# Compares the Windows program's start-up under Wine with a bare window of
# the same controls (and with that window loading the dialog DLL at start):
# median time from launch to the visible window, and peak working set.
# Usage: bench/startup_windows.sh [RUNS]   (default 15; needs build-windows/)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-15}
cmake --build build-windows --target varnhelm bare_window_win32 launch_timer_win32 >/dev/null
session=tests/wine_session.sh
base=$(mktemp -d)
chmod 755 "$base"
dir=$base/session
trap '$session stop "$dir"; rmdir "$base"' EXIT
$session start "$dir"
$session put "$dir" build-windows/bench/win32/launch_timer_win32.exe \
    build-windows/bench/win32/bare_window_win32.exe build-windows/src/win32/varnhelm.exe
$session run "$dir" launch_timer_win32.exe "$runs" bare_window_win32.exe \
    "bare_window_win32.exe|--load-dialogs" varnhelm.exe
