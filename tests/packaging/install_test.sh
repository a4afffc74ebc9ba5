#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a user's system would get: the
# programs, the menu entry, the icons, the metainfo and the manual page, validated with the
# desktop's own tools; then builds the Debian package, unpacks it into a temporary root and runs
# the driver from there.
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION GUI(0|1)
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR VERSION GUI(0|1)" >&2
  exit 2
fi
build=$1
source=$2
version=$3
gui=$4

app_id=org.example.tickwright
icon_sizes=(16 22 24 32 48 64 128 256)

failures=0
checks=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { checks=$((checks + 1)); }
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}
skip() { echo "SKIP: $*"; }  # a check that cannot run here, said so in the log
have() { command -v "$1" >/dev/null 2>&1; }
# Runs a command and shows what it printed only when it fails.
quietly() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || printf '%s\n' "$output" >&2
  return "$status"
}
lacks() { ! grep -q "$1" <<<"$2"; }
# The first release of a metainfo file is the newest.
newest_release_is() { grep -m1 "<release " "$1" | grep -qF "version=\"$2\""; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tickwright-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The width and height that a PNG file's header gives, as "WxH".
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}

# The files an installation under ROOT (a prefix: ROOT/bin, ROOT/share) must hold.
check_installed_files() {
  local root=$1 label=$2
  check "$label: bin/tickwright-cli is an executable" test -x "$root/bin/tickwright-cli"
  check "$label: manual page share/man/man1/tickwright-cli.1" \
    test -s "$root/share/man/man1/tickwright-cli.1"
  if [ "$gui" = 1 ]; then
    check "$label: bin/tickwright is an executable" test -x "$root/bin/tickwright"
    check "$label: share/applications/$app_id.desktop" \
      test -s "$root/share/applications/$app_id.desktop"
    check "$label: share/metainfo/$app_id.metainfo.xml" \
      test -s "$root/share/metainfo/$app_id.metainfo.xml"
    check "$label: scalable icon" test -s "$root/share/icons/hicolor/scalable/apps/tickwright.svg"
    local size png
    for size in "${icon_sizes[@]}"; do
      png=$root/share/icons/hicolor/${size}x${size}/apps/tickwright.png
      if [ -s "$png" ]; then
        check "$label: $png is ${size}x${size} (it is $(png_size "$png"))" \
          test "$(png_size "$png")" = "${size}x${size}"
      else
        fail "$label: missing icon $png"
      fi
    done
  else
    check "$label: no menu entry without the window program" \
      test ! -e "$root/share/applications/$app_id.desktop"
  fi
}

# The desktop entry, the metainfo and the manual page must name what is installed beside them.
check_consistency() {
  local root=$1
  local cli=$root/bin/tickwright-cli man=$root/share/man/man1/tickwright-cli.1
  # Every option of the driver's --help is documented in the manual page, where a hyphen is
  # written \- and an option ends where no further letter or \- follows (--reset is not
  # --reset-cancel).
  local options option pattern missing=()
  options=$("$cli" --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p')
  check "the driver's --help lists options" test -n "$options"
  for option in $options; do
    pattern="${option//-/\\\\-}([^a-z0-9\\\\]|\$)"
    grep -qE -- "$pattern" "$man" || missing+=("$option")
  done
  check "manual page documents every option (missing: ${missing[*]-})" test ${#missing[@]} -eq 0
  check "manual page names version $version" grep -q "^\.TH .*\"Tickwright $version\"" "$man"

  [ "$gui" = 1 ] || return 0
  local desktop=$root/share/applications/$app_id.desktop
  local metainfo=$root/share/metainfo/$app_id.metainfo.xml
  check "desktop entry runs tickwright" grep -qx 'Exec=tickwright' "$desktop"
  check "desktop entry shows the tickwright icon" grep -qx 'Icon=tickwright' "$desktop"
  check "desktop entry is in Development and Electronics" \
    grep -qx 'Categories=Development;Electronics;' "$desktop"
  check "metainfo launches $app_id.desktop" \
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
  check "metainfo provides tickwright" grep -qF "<binary>tickwright</binary>" "$metainfo"
  check "metainfo provides tickwright-cli" grep -qF "<binary>tickwright-cli</binary>" "$metainfo"
  check "metainfo's newest release is $version" newest_release_is "$metainfo" "$version"
  check "metainfo has a screenshot" grep -q '<screenshot type="default">' "$metainfo"
  check "metainfo has a content rating" grep -q '<content_rating type="oars-' "$metainfo"
}

validate() {
  local root=$1
  if [ "$gui" = 1 ]; then
    if have desktop-file-validate; then
      check "desktop-file-validate accepts the desktop entry" \
        quietly desktop-file-validate "$root/share/applications/$app_id.desktop"
    else
      skip "desktop-file-validate not installed (package desktop-file-utils):" \
        "the desktop entry is not validated"
    fi
    if have appstreamcli; then
      check "appstreamcli accepts the metainfo" \
        quietly appstreamcli validate --no-net --no-color \
        "$root/share/metainfo/$app_id.metainfo.xml"
    else
      skip "appstreamcli not installed (package appstream): the metainfo is not validated"
    fi
  fi
  if have groff; then
    local warnings
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$root/share/man/man1/tickwright-cli.1" 2>&1)
    check "groff formats the manual page without warnings: $warnings" test -z "$warnings"
  else
    skip "groff not installed: manual page not checked for warnings"
  fi
}

# 1. cmake --install into a temporary prefix.
prefix=$work/prefix
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  pass
  check_installed_files "$prefix" "install"
  if [ -x "$prefix/bin/tickwright-cli" ]; then
    check_consistency "$prefix"
  fi
  validate "$prefix"
else
  cat "$work/install.log" >&2
  fail "cmake --install $build failed"
fi

# Every icon kept in the source tree is one the installation carries.
if [ "$gui" = 1 ]; then
  for png in "$source"/data/icons/hicolor/*/apps/tickwright.png; do
    rel=${png#"$source/data/icons/"}
    check "installed icon $rel equals the source's" cmp -s "$png" "$prefix/share/icons/$rel"
  done
fi

# 2. The Debian package, unpacked into a temporary root.
if ! have dpkg-deb; then
  skip "dpkg-deb not installed: the Debian package is not built"
else
  # cpack installs the build tree again on its own, into its folder under -B.
  if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" \
    >"$work/cpack.log" 2>&1; then
    pass
  else
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
  fi
  debs=("$work"/package/*.deb)
  if [ ! -f "${debs[0]}" ] || [ ${#debs[@]} -ne 1 ]; then
    fail "cpack made no single .deb: ${debs[*]}"
  else
    deb=${debs[0]}
    field() { dpkg-deb -f "$deb" "$1"; }
    check "package name is tickwright (is $(field Package))" test "$(field Package)" = tickwright
    check "package version is $version (is $(field Version))" test "$(field Version)" = "$version"
    check "package section is electronics (is $(field Section))" \
      test "$(field Section)" = electronics
    check "package has a maintainer" test -n "$(field Maintainer)"
    check "package has a long description" test "$(field Description | wc -l)" -gt 1
    depends=$(field Depends)
    check "package depends on the C++ runtime ($depends)" grep -q 'libstdc++6' <<<"$depends"
    if [ "$gui" = 1 ]; then
      # libqt6svg6 holds Qt's SVG image reader, which draws the step arrows, the logo and the
      # guide's picture; the window program loads it as a plugin, so the package names it itself.
      for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6; do
        check "package depends on $lib ($depends)" grep -q "\\b$lib\\b" <<<"$depends"
      done
    else
      # The driver alone needs no Qt: a Qt dependency here means it links Qt.
      check "driver-only package needs no Qt ($depends)" lacks libqt6 "$depends"
    fi

    root=$work/root
    dpkg-deb -x "$deb" "$root"
    check_installed_files "$root/usr" "package"
    if have appstreamcli && [ "$gui" = 1 ]; then
      # The tree as a whole: the metainfo's launchable must be a desktop file of the package.
      check "appstreamcli accepts the package's file tree" \
        quietly appstreamcli validate-tree --no-net --no-color "$root"
    fi

    cli=$root/usr/bin/tickwright-cli
    if [ -x "$cli" ]; then
      out=$("$cli" --version) && status=0 || status=$?
      check "installed tickwright-cli --version exits 0 (exit $status)" test "$status" -eq 0
      check "installed tickwright-cli --version prints 'tickwright-cli $version' (printed '$out')" \
        test "$out" = "tickwright-cli $version"
      "$cli" --json >"$work/state.json" && status=0 || status=$?
      check "installed tickwright-cli --json exits 0 (exit $status)" test "$status" -eq 0
      if have python3; then
        check "installed tickwright-cli --json is JSON with the default period 64,000" \
          python3 -c 'import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(state["controls"]["lblInterrupt"]["caption"] != "64,000")' "$work/state.json"
      else
        check "installed tickwright-cli --json shows the default period 64,000" \
          grep -qF '"lblInterrupt": {"caption": "64,000"' "$work/state.json"
      fi
    fi
    # The window program answers --version before it opens a window: starting it shows that the
    # Qt libraries it links are found.
    gui_program=$root/usr/bin/tickwright
    if [ "$gui" = 1 ] && [ -x "$gui_program" ]; then
      out=$(QT_QPA_PLATFORM=offscreen timeout 20 "$gui_program" --version 2>&1) && status=0 ||
        status=$?
      check "installed tickwright --version exits 0 (exit $status: $out)" test "$status" -eq 0
      check "installed tickwright --version names $version (printed '$out')" \
        grep -qF "$version" <<<"$out"
    fi
  fi
fi

echo "$checks passed, $failures failed"
[ "$failures" -eq 0 ]
