#!/usr/bin/env bash
# The generator of the device table: the committed output is what it writes today, and a header
# with a line it does not understand stops it without writing anything.
set -euo pipefail
src=$1
headers=/usr/share/gputils/header
if [ ! -f "$headers/p16f84.inc" ] || ! command -v python3 >/dev/null; then
  echo "gputils or python3 missing: not run"
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$src/tools/gen_device_registers.py" --out "$tmp/fresh.cpp"
if ! cmp -s "$tmp/fresh.cpp" "$src/devices/DeviceRegisters.generated.cpp"; then
  echo "devices/DeviceRegisters.generated.cpp is not what the generator writes now:" >&2
  diff "$src/devices/DeviceRegisters.generated.cpp" "$tmp/fresh.cpp" | head -20 >&2
  exit 1
fi

mkdir "$tmp/bad"
refuse() {  # refuse DESCRIPTION SED-SCRIPT
  sed "$2" "$headers/p16f84.inc" >"$tmp/bad/p16f84.inc"
  if python3 "$src/tools/gen_device_registers.py" --headers "$tmp/bad" --device PIC16F84 \
      --out "$tmp/bad/out.cpp" 2>"$tmp/bad/err"; then
    echo "the generator accepted a header with $1" >&2
    exit 1
  fi
  if [ -e "$tmp/bad/out.cpp" ]; then
    echo "the generator wrote output for a header with $1" >&2
    exit 1
  fi
  grep -q "p16f84.inc" "$tmp/bad/err" || { echo "no file named in: $(cat "$tmp/bad/err")" >&2; exit 1; }
}
refuse "an unknown line" '/^TMR0 /a\        SOMETHING ELSE'
refuse "a bit above 7" 's/^PSA              EQU  H.0003./PSA              EQU  H'"'"'0009'"'"'/'
refuse "a name defined twice" '/^TMR0 /a\TMR0             EQU  H'"'"'0002'"'"''
refuse "a cut-off file" '/RAM Definitions/,$d'
refuse "bits of an unknown register" 's/----- INTCON Bits/----- INTCONX Bits/'
echo "generator ok"
