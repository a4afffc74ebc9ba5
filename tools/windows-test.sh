#!/usr/bin/env bash
# The driver and the tests of everything without Qt, built for 64-bit Windows with mingw-w64 into
# build-win/ and run under Wine, headless, in a Wine prefix of their own (build-win/wine-prefix).
# Among them, the Windows driver's output compared byte for byte with the Linux driver's in build/.
# Installs the cross compiler, GoogleTest's sources and Wine first when they are missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# The packages, and the Linux build the Windows driver is compared with.
tools/setup.sh --windows
host_cli=$PWD/${BUILD_DIR:-build}/tickwright-cli

WIN_BUILD_DIR=${WIN_BUILD_DIR:-build-win}
cmake -S . -B "$WIN_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DTICKWRIGHT_GUI=OFF -DTICKWRIGHT_BENCH=OFF -DTICKWRIGHT_HOST_CLI="$host_cli" >/dev/null
cmake --build "$WIN_BUILD_DIR" --parallel "$jobs"
status=0
ctest --test-dir "$WIN_BUILD_DIR" --output-on-failure --timeout 600 -j "$jobs" || status=$?
# Wine's server for the prefix would linger a few seconds after the last program.
WINEPREFIX=$PWD/$WIN_BUILD_DIR/wine-prefix wineserver -k 2>/dev/null || true
exit $status
