#!/usr/bin/env bash
# The ZIP of the Windows build: cpack -G ZIP into a temporary folder, the files it must hold and
# nothing else, the README and the licence notices with CR LF, and the programs unpacked alone
# into a folder of their own, run under Wine: they need no DLL beside them. WINDOW is 1 when the
# build has the window program (tickwright.exe and Qt's notices join the driver), else 0.
#
# usage: windows_zip_test.sh BUILD_DIR VERSION WINE OBJDUMP WINDOW
set -euo pipefail

if [ $# -ne 5 ]; then
  echo "usage: $0 BUILD_DIR VERSION WINE OBJDUMP WINDOW" >&2
  exit 2
fi
build=$1 version=$2 wine=$3 objdump=$4 window=$5
programs=(tickwright-cli)
notices=(GPL-3 gcc-runtime mingw-w64 nlohmann-json)
name=tickwright-cli-$version-win64
if [ "$window" = 1 ]; then
  programs+=(tickwright)
  notices+=(LGPL-3 qt)
  name=tickwright-$version-win64
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

(cd "$build" && cpack -G ZIP -B "$work/pkg" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack -G ZIP"
  exit 1
}
zip=$work/pkg/$name.zip
[ -f "$zip" ] || { fail "no $name.zip: $(ls "$work/pkg")"; exit 1; }

expected=$(
  echo "$name/README.txt"
  printf "$name/bin/%s.exe\n" "${programs[@]}"
  printf "$name/licenses/%s.txt\n" "${notices[@]}"
)
expected=$(LC_ALL=C sort <<<"$expected")
listed=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the ZIP holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
root=$work/unpacked/$name
crlf_only() { ! LC_ALL=C grep -q $'[^\r]$\|^$' "$1"; }
texts=(README.txt)
for notice in "${notices[@]}"; do texts+=("licenses/$notice.txt"); done
for text in "${texts[@]}"; do
  [ -s "$root/$text" ] || { fail "$text is empty"; continue; }
  crlf_only "$root/$text" || fail "$text has a line without CR LF"
done
grep -q "Tickwright $version for Windows" "$root/README.txt" || fail "README.txt names no version"
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$root/licenses/gcc-runtime.txt" ||
  fail "gcc-runtime.txt holds no runtime exception"
grep -q "winpthreads" "$root/licenses/mingw-w64.txt" || fail "mingw-w64.txt names no winpthreads"
grep -q "MIT" "$root/licenses/nlohmann-json.txt" || fail "nlohmann-json.txt holds no MIT licence"

if [ "$window" = 1 ]; then
  grep -q "tickwright.exe (in bin\\\\) is the window program" "$root/README.txt" ||
    fail "README.txt does not describe the window program"
  grep -q "LGPL-3" "$root/licenses/qt.txt" || fail "qt.txt names no LGPL 3"
  grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$root/licenses/LGPL-3.txt" ||
    fail "LGPL-3.txt holds no LGPL"
fi

# Linked statically: only DLLs of Windows itself, none of the MinGW runtime and no Qt (the window
# program imports many of Windows' own: Direct3D, DirectWrite, ...). Each runs alone from an
# empty folder.
mkdir "$work/alone"
for program in "${programs[@]}"; do
  dlls=$("$objdump" -p "$root/bin/$program.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [ "$program" = tickwright-cli ]; then
    foreign=$(grep -iv '^\(kernel32\|msvcrt\|user32\|advapi32\|shell32\|ws2_32\)\.dll$' <<<"$dlls" || true)
  else
    foreign=$(grep -i 'libstdc\|libgcc\|winpthread\|^qt\|mingw' <<<"$dlls" || true)
  fi
  [ -z "$foreign" ] || fail "$program.exe imports "$foreign
  cp "$root/bin/$program.exe" "$work/alone/"
  # The window program writes its version in text mode, with CR LF.
  shown=$(cd "$work/alone" && "$wine" "$program.exe" --version 2>&1 | tr -d '\r') ||
    fail "the unpacked $program fails"
  [ "$shown" = "$program $version" ] || fail "the unpacked $program says: $shown"
done

if ((failures)); then
  exit 1
fi
echo "$name.zip: ${programs[*]}, a README and the licence notices; each program runs alone"
