#!/usr/bin/env bash
# Builds the WebAssembly driver and page with emscripten into DIR (default build-web/):
#   DIR/tickwright-cli.js   the driver under Node: node DIR/tickwright-cli.js --help
#   DIR/tickwright.html     the page, one file that works offline
set -euo pipefail
dir=$(realpath -m "${1:-build-web}")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Debian's emcc finds its JavaScript parser (acorn, package node-acorn) through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTICKWRIGHT_GUI=OFF \
    -DTICKWRIGHT_TESTS=OFF -DTICKWRIGHT_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc 2>/dev/null || echo 2)"
