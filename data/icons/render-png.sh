#!/usr/bin/env bash
# Renders the hicolor PNG icons from the SVG drawings. The PNGs are kept in the repository, so a
# build needs no SVG renderer: run this by hand after changing a drawing, and commit the result.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

render() {  # render SIZE SVG
  mkdir -p "hicolor/$1x$1/apps"
  rsvg-convert --width "$1" --height "$1" --output "hicolor/$1x$1/apps/tickwright.png" "$2"
}

# The small sizes have drawings of their own on the pixel grid; 22 px is the 24 px drawing
# without its outer pixel, which it leaves empty for that.
render 16 tickwright-16.svg
small22=$(mktemp --suffix=.svg)
trap 'rm -f "$small22"' EXIT
sed -e 's/width="24" height="24" viewBox="0 0 24 24"/width="22" height="22" viewBox="1 1 22 22"/' \
  tickwright-24.svg >"$small22"
grep -q 'viewBox="1 1 22 22"' "$small22"
render 22 "$small22"
render 24 tickwright-24.svg
for size in 32 48 64 128 256; do
  render "$size" hicolor/scalable/apps/tickwright.svg
done
