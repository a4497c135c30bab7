#!/bin/sh
# Compares the program's start-up with a bare window of the same controls:
# median time from launch to the mapped window, and peak resident memory.
# Usage: bench/startup.sh [RUNS]   (default 21; needs a configured build/)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-21}
cmake --build build --target varnhelm bare_window launch_timer >/dev/null
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" \
    build/bench/launch_timer "$runs" build/bench/bare_window build/src/qt/varnhelm
