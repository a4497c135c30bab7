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

# Folders of their own, so that a package build leaves the test builds as
# they were.
cmake -S . -B build-package-linux -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build build-package-linux
(cd build-package-linux && cpack -G DEB -B "$PWD/../dist" >/dev/null)

cmake -S . -B build-package-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHELM_BUILD_TESTS=OFF \
    --toolchain cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-package-windows --target varnhelm
(cd build-package-windows && cpack -G ZIP -B "$PWD/../dist" >/dev/null)

rm -rf dist/_CPack_Packages
ls -l dist
