#!/bin/sh
# Builds the packages a user downloads, into dist/: varnhelm_<version>_amd64.deb
# for Debian and Ubuntu, and varnhelm-<version>-windows-x64.zip for Windows.
# DEBFULLNAME and DEBEMAIL, when set, name the package's maintainer.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages $package_packages $windows_build_packages
mkdir -p dist

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB -B "$PWD/../dist" >/dev/null)

cmake --preset windows -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build --preset windows --target varnhelm
(cd build-windows && cpack -G ZIP -B "$PWD/../dist" >/dev/null)

rm -rf dist/_CPack_Packages
ls -l dist
