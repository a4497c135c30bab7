#!/bin/sh
# Installs what is missing, builds the program and opens its window.
set -eu
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Varnhelm is a desktop program and needs a desktop session: run this command in a" >&2
    echo "terminal on your desktop (over ssh or in a text console there is no screen to show it on)." >&2
    exit 1
fi
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages
cmake --preset default -DVARNHELM_BUILD_GUI=ON -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default --target varnhelm
exec build/src/qt/varnhelm
