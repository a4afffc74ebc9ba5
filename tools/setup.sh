#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, then configure and build into build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev gputils gpsim desktop-file-utils appstream dpkg-dev
          clang libclang-rt-14-dev jq xvfb xauth qt6-gtk-platformtheme
          emscripten node-acorn nodejs chromium)

# With --windows it also installs what the Windows cross build and its tests under Wine need
# (tools/windows-test.sh; ninja-build and xz-utils build the Qt of tools/windows-qt.sh,
# librsvg2-bin draws the pictures that Qt cannot read without its SVG module, fonts-wine gives the
# window program under Wine its Tahoma), without Wine's other recommendations (32-bit Wine, media
# libraries); without the flag none of it, so run.sh and test.sh stay quick.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine ninja-build xz-utils
                  librsvg2-bin)
windows=0
if [ "${1:-}" = --windows ]; then windows=1; fi

updated=0
# install_missing [APT_OPTION...] -- PACKAGE...
install_missing() {
  local options=() missing=() p
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  if command -v dpkg-query >/dev/null 2>&1; then
    for p in "$@"; do
      if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
      fi
    done
  fi
  if ((${#missing[@]} == 0)); then return; fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "tickwright: these packages are missing and this system has no apt-get:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them (or their equivalents) with your package manager and try again." >&2
    exit 1
  fi
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "tickwright: installing ${missing[*]}" >&2
  if ((!updated)); then
    "${sudo_cmd[@]}" apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    "${options[@]+"${options[@]}"}" "${missing[@]}" >&2
}
install_missing -- "${PACKAGES[@]}"
if ((windows)); then
  install_missing --no-install-recommends -- "${WINDOWS_PACKAGES[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "${CMAKE_ARGS[@]+"${CMAKE_ARGS[@]}"}" >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc 2>/dev/null || echo 2)"
