#!/bin/sh
# Builds the packages a user downloads, into dist/: varnhelm_<version>_amd64.deb
# for Debian and Ubuntu with its debug symbols beside it
# (varnhelm-dbgsym_<version>_amd64.ddeb), varnhelm-<version>-windows-x64.zip
# for Windows with the program's symbols beside it
# (varnhelm-<version>-windows-x64.debug), and SHA256SUMS over them all.
# DEBFULLNAME and DEBEMAIL, when set, name the package's maintainer.
#
# Two builders get the same packages, byte for byte, whatever their folder,
# umask or time zone: the time stamps are the changelog's date unless
# SOURCE_DATE_EPOCH says otherwise.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/install-deps.sh $build_packages $package_packages $windows_build_packages
umask 022
export TZ=UTC
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(date -d "$(dpkg-parsechangelog -l packaging/changelog -S Date)" +%s)
fi
export SOURCE_DATE_EPOCH
rm -rf dist build-package-linux build-package-windows
mkdir -p dist

# Folders of their own, so that a package build leaves the test builds as
# they were, and made anew, so that nothing of an earlier build gets in.
cmake -S . -B build-package-linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHELM_BUILD_TESTS=OFF >/dev/null
cmake --build build-package-linux
(cd build-package-linux && cpack -G DEB -B "$PWD/../dist" >/dev/null)

cmake -S . -B build-package-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHELM_BUILD_TESTS=OFF \
    --toolchain cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-package-windows --target varnhelm
(cd build-package-windows && cpack -G ZIP -B "$PWD/../dist" >/dev/null)
version=$(sed -n 's/^project(varnhelm VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cp build-package-windows/src/win32/varnhelm.exe.debug "dist/varnhelm-$version-windows-x64.debug"

rm -rf dist/_CPack_Packages dist/*.sha256
(cd dist && sha256sum -- * >SHA256SUMS)
ls -l dist
