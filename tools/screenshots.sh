#!/usr/bin/env bash
# Takes the pictures of the main window in docs/ with the window program itself, on a virtual
# X screen (xvfb-run, package xvfb): at its defaults at 1x and at 2x (Qt's scaling on a screen of
# 2560 x 2048), after the search of the README (1 ms on Timer2 at 20 MHz), and on a dark desktop
# theme (GTK's Adwaita dark through Qt's gtk3 platform theme, package qt6-gtk-platformtheme), and
# the guide that "Help" opens. The Windows window program's picture, docs/screenshot-windows.png,
# is the one its test under Wine took last (tools/windows-test.sh), copied when there is one. The
# web page in headless Chromium (docs/web.png) is taken when tools/web.sh has built build-web/.
#
# usage: tools/screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program=${1:-build}/tickwright
if [ ! -x "$program" ]; then
  echo "screenshots: no $program; build the window program first" >&2
  exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "screenshots: xvfb-run is missing (Debian package xvfb)" >&2
  exit 1
fi

shoot() {  # shoot WIDTHxHEIGHT FILE [VAR=VALUE...]
  local screen=$1 file=$2
  shift 2
  xvfb-run -a -s "-screen 0 ${screen}x24" \
    env QT_QPA_PLATFORM=xcb TICKWRIGHT_SCREENSHOT="$file" "$@" "$program"
  echo "docs: $file"
}

shoot 1280x1024 docs/screenshot.png
shoot 2560x2048 docs/screenshot@2x.png QT_SCALE_FACTOR=2
shoot 1280x1024 docs/screenshot-search.png \
  "TICKWRIGHT_SCREENSHOT_ACTIONS=opFreq(10);opTmr(2);btnSearchInt;btnSearchInt;txtSearchInt=1;cmdSearch"
shoot 1280x1024 docs/screenshot-dark.png \
  QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_STYLE_OVERRIDE=fusion \
  "TICKWRIGHT_SCREENSHOT_ACTIONS=opTmr(2);cbPre=1:4;txtOverhead=3"
shoot 1280x1024 docs/help.png "TICKWRIGHT_SCREENSHOT_ACTIONS=cmdHelp"
windows=${WIN_BUILD_DIR:-build-win}/screenshot-windows.png
if [ -f "$windows" ]; then
  cp "$windows" docs/screenshot-windows.png
  echo "docs: docs/screenshot-windows.png (from $windows)"
fi

# The page opened from a link with Timer2 on a PIC18F26K22, as its browser test takes it.
if [ -f build-web/tickwright.html ]; then
  node web/tests/page-test.mjs "${1:-build}/tickwright-cli" build-web docs/web.png >/dev/null
  echo "docs: docs/web.png"
fi
