#!/usr/bin/env bash
# The Windows window program under Wine, on a virtual X screen (Xvfb), with Windows' own platform
# plugin and the fonts of the test prefix (tests/app/wine-prefix.sh): it shows its window at the
# defaults and takes its picture (PICTURE, the one in docs/), and, opened on a configuration file
# the Linux driver saved, performs a preset, a timer and a SEARCH through its widgets and saves
# with Ctrl+S. The file it saves must be byte for byte the
# one the Linux driver saves after the same actions.
#   windows-window.sh WINE WINDOWS_PROGRAM HOST_CLI PICTURE
set -uo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 WINE WINDOWS_PROGRAM HOST_CLI PICTURE" >&2
  exit 2
fi
wine=$1 program=$2 host_cli=$3 picture=$4
# Windows' own platform and font database, as a user has them: none of the widget tests' Qt
# settings (which reach a program under Wine as WINEQT_ variables).
export WINEDEBUG=-all
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "no xvfb-run (package xvfb): not run"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# run_window LOG [VAR=VALUE...] [-- ARGUMENT...]: the program until it has taken its picture.
run_window() {
  local log=$1 environment=() arguments=()
  shift
  while (($#)) && [ "$1" != -- ]; do environment+=("$1"); shift; done
  if (($#)); then shift; arguments=("$@"); fi
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    env "${environment[@]}" "$wine" "$program" "${arguments[@]+"${arguments[@]}"}" >"$log" 2>&1
}
# The size of a PNG, as WIDTHxHEIGHT, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# At the defaults: the whole window, within the screen it was designed for.
rm -f "$picture"
if ! run_window "$work/defaults.log" "TICKWRIGHT_SCREENSHOT=Z:$picture"; then
  fail "the window program at its defaults:"$'\n'"$(cat "$work/defaults.log")"
elif [ ! -s "$picture" ]; then
  fail "no picture of the window"
else
  size=$(png_size "$picture")
  width=${size%x*} height=${size#*x}
  if ((width < 800 || width > 1024 || height < 600 || height > 768)); then
    fail "the window is $size, not within 1024 x 768"
  fi
fi

# Preset 20 MHz, Timer2, a search for 1 ms (the unit clicked from µs to ms), then Ctrl+S into the
# file the window was opened on.
"$host_cli" --save "$work/start.json" >/dev/null || fail "the Linux driver cannot save"
cp "$work/start.json" "$work/window.json"
"$host_cli" --load "$work/start.json" --preset 10 --timer 2 --search-period 1ms --search \
  --save "$work/linux.json" >/dev/null || fail "the Linux driver's actions"
steps="opFreq(10);opTmr(2);btnSearchInt;btnSearchInt;txtSearchInt=1;cmdSearch;Ctrl+S"
if ! run_window "$work/actions.log" "TICKWRIGHT_SCREENSHOT=Z:$work/actions.png" \
  "TICKWRIGHT_SCREENSHOT_ACTIONS=$steps" -- "Z:$work/window.json"; then
  fail "the window program's actions:"$'\n'"$(cat "$work/actions.log")"
elif ! cmp -s "$work/linux.json" "$work/window.json"; then
  fail "the window saved what the Linux driver did not:"$'\n'"$(diff "$work/linux.json" "$work/window.json")"
fi

((failed)) || echo "the window shows at $size; preset, timer, SEARCH and Ctrl+S save what the Linux driver saves"
exit $failed
