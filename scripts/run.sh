#!/bin/sh
# Installs what is missing, builds the program and opens its window.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages
cmake --preset default -DVARNHELM_BUILD_GUI=ON -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default --target varnhelm
exec build/src/varnhelm
