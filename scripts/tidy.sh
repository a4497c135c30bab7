#!/bin/sh
# Runs clang-tidy (.clang-tidy) on the project's own sources that the native
# build compiles; any finding fails. Needs a configured build/ (the default
# preset writes its compile commands).
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files 'src/transfer/*.cpp' 'src/qt/*.cpp' 'tests/*.cpp' 'bench/*.cpp' \
    | grep -v -e /win32/ -e file_windows.cpp -e windows_test.cpp)
# shellcheck disable=SC2086
run-clang-tidy -quiet -p build $files >build/clang-tidy.log 2>&1 || { cat build/clang-tidy.log; exit 1; }
echo "clang-tidy: no findings"
