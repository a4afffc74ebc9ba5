#!/usr/bin/env bash
# The Wine prefix the Windows tests run in ($WINEPREFIX), and the fonts in its Windows font folder
# (C:\windows\Fonts): Wine's Tahoma (package fonts-wine), the face the window program asks for
# first, and the build machine's DejaVu Sans, DejaVu Sans Mono and Liberation Sans where installed.
# Qt's Windows platform finds the fonts registered there (Wine's own faces are not); the
# offscreen platform of the widget tests reads that one folder (QT_QPA_FONTDIR, which reaches a
# program under Wine as WINEQT_QPA_FONTDIR: Wine drops every QT_ variable of the environment).
#   wine-prefix.sh WINE
set -euo pipefail
wine=$1
"$wine" wineboot -i
fonts=${WINEPREFIX:?}/drive_c/windows/Fonts
mkdir -p "$fonts"
shopt -s nullglob
faces=(/usr/share/wine/fonts/tahoma*.ttf)
if command -v fc-list >/dev/null 2>&1; then
  # Upright faces only, regular and bold.
  while IFS= read -r face; do
    faces+=("$face")
  done < <(fc-list : file family |
    sed -n 's/^\(.*\.ttf\): \(DejaVu Sans\|DejaVu Sans Mono\|Liberation Sans\)$/\1/p' |
    grep -v 'Oblique\|Italic' | LC_ALL=C sort)
fi
for face in "${faces[@]}"; do
  cp -f "$face" "$fonts/"
done
echo "the prefix's font folder holds:" "${faces[@]##*/}"
