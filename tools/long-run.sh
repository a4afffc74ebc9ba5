#!/usr/bin/env bash
# The long run of the randomized action sequences, outside the test suite: builds the Release
# tree build-rel/ (no GUI) and runs reliability_long_run, by default one million actions.
#
#   tools/long-run.sh [--actions N] [--length N] [--first-seed N]
#
# Prints actions run and refused, distinct window states, messages, the slowest action and every
# failure shrunk to a reproducer row; exits non-zero when a failure was found.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_DIR=${BUILD_DIR:-build-rel}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTICKWRIGHT_GUI=OFF \
    -DTICKWRIGHT_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target reliability_long_run --parallel "${JOBS:-2}" >/dev/null
exec "$BUILD_DIR/tests/reliability_long_run" "$@"
