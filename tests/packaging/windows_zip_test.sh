#!/usr/bin/env bash
# The ZIP of the Windows build: cpack -G ZIP into a temporary folder, the files it must hold and
# nothing else, the README and the licence notices with CR LF, and the driver unpacked alone into
# a folder of its own, run under Wine: it needs no DLL beside it.
#
# usage: windows_zip_test.sh BUILD_DIR VERSION WINE OBJDUMP
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 BUILD_DIR VERSION WINE OBJDUMP" >&2
  exit 2
fi
build=$1 version=$2 wine=$3 objdump=$4
name=tickwright-cli-$version-win64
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

expected="$name/README.txt
$name/bin/tickwright-cli.exe
$name/licenses/GPL-3.txt
$name/licenses/gcc-runtime.txt
$name/licenses/mingw-w64.txt
$name/licenses/nlohmann-json.txt"
listed=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the ZIP holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
root=$work/unpacked/$name
crlf_only() { ! LC_ALL=C grep -q $'[^\r]$\|^$' "$1"; }
for text in README.txt licenses/gcc-runtime.txt licenses/mingw-w64.txt licenses/nlohmann-json.txt \
  licenses/GPL-3.txt; do
  [ -s "$root/$text" ] || { fail "$text is empty"; continue; }
  crlf_only "$root/$text" || fail "$text has a line without CR LF"
done
grep -q "Tickwright $version for Windows" "$root/README.txt" || fail "README.txt names no version"
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$root/licenses/gcc-runtime.txt" ||
  fail "gcc-runtime.txt holds no runtime exception"
grep -q "winpthreads" "$root/licenses/mingw-w64.txt" || fail "mingw-w64.txt names no winpthreads"
grep -q "MIT" "$root/licenses/nlohmann-json.txt" || fail "nlohmann-json.txt holds no MIT licence"

# Linked statically: only DLLs of Windows itself, none of the MinGW runtime.
dlls=$("$objdump" -p "$root/bin/tickwright-cli.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
if grep -qiv '^\(kernel32\|msvcrt\|user32\|advapi32\|shell32\|ws2_32\)\.dll$' <<<"$dlls"; then
  fail "tickwright-cli.exe imports "$dlls
fi
mkdir "$work/alone"
cp "$root/bin/tickwright-cli.exe" "$work/alone/"
shown=$(cd "$work/alone" && "$wine" tickwright-cli.exe --version 2>&1) || fail "the unpacked driver fails"
[ "$shown" = "tickwright-cli $version" ] || fail "the unpacked driver says: $shown"

if ((failures)); then
  exit 1
fi
echo "$name.zip: the driver, a README and the licence notices; the driver runs alone"
