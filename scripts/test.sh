#!/bin/sh
# Installs what is missing, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages $test_packages $windows_test_packages
cmake --preset windows -DVARNHELM_BUILD_TESTS=ON
cmake --build --preset windows
cmake --preset default -DVARNHELM_BUILD_GUI=ON -DVARNHELM_BUILD_TESTS=ON \
    -DVARNHELM_WINDOWS_BUILD="$PWD/build-windows"
cmake --build --preset default
ctest --preset default
