#!/bin/sh
# Builds the packages a user downloads, into dist/: the Windows program as
# varnhelm-<version>-windows-x64.zip.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages $windows_build_packages
mkdir -p dist
cmake --preset windows -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build --preset windows --target varnhelm
(cd build-windows && cpack -G ZIP -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls -l dist
