#!/usr/bin/env bash
# The programs and the tests built for 64-bit Windows with mingw-w64 into build-win/ (WIN_BUILD_DIR)
# and run under Wine, in a Wine prefix of their own (build-win/wine-prefix): tickwright.exe beside
# tickwright-cli.exe, the window program with the static Qt of tools/windows-qt.sh (built once
# into its cache folder the first time). Among the tests, the Windows driver's output compared byte
# for byte with the Linux driver's in build/, and the window program on a virtual X screen.
# Installs the cross compiler, GoogleTest's sources and Wine first when they are missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# The packages, and the Linux build the Windows programs are compared with.
tools/setup.sh --windows
host_build=$PWD/${BUILD_DIR:-build}
qt=$(tools/windows-qt.sh | tail -n 1)

WIN_BUILD_DIR=${WIN_BUILD_DIR:-build-win}
# A build folder configured with another Qt (options changed) starts afresh: CMake keeps the
# folders it found Qt's packages in.
cache=$WIN_BUILD_DIR/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$cache"; then
  rm -f "$cache"
fi
cmake -S . -B "$WIN_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_PREFIX_PATH="$qt" -DTICKWRIGHT_GUI=ON -DTICKWRIGHT_BENCH=OFF \
  -DTICKWRIGHT_HOST_CLI="$host_build/tickwright-cli" >/dev/null
cmake --build "$WIN_BUILD_DIR" --parallel "$jobs"
status=0
ctest --test-dir "$WIN_BUILD_DIR" --output-on-failure --timeout 600 -j "$jobs" || status=$?
# Wine's server for the prefix would linger a few seconds after the last program.
WINEPREFIX=$PWD/$WIN_BUILD_DIR/wine-prefix wineserver -k 2>/dev/null || true
exit $status
