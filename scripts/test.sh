#!/bin/sh
# Installs what is missing, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages $test_packages
cmake --preset default -DVARNHELM_BUILD_GUI=ON
cmake --build --preset default
ctest --preset default
