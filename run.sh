#!/usr/bin/env bash
# Installs what is missing, builds into build/ (Release) and starts the calculator.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/setup.sh
exec build/tickwright "$@"
