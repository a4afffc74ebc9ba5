#!/usr/bin/env bash
# Installs what is missing, builds into build/ (Release) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/setup.sh
# The driver and the page built for the browser (build-web/), which the web tests use.
tools/web.sh build-web
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)"
