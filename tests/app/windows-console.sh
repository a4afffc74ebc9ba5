#!/usr/bin/env bash
# The Windows driver writing into a console window: Wine's console on a pseudo-terminal (script),
# whose code page is 437 unless the program changes it. The micro sign must show as "µ", not as
# the two characters its UTF-8 bytes are in code page 437 ("┬╡"), and the console's code page
# must be what it was once the driver has ended.
#   windows-console.sh WINE WINDOWS_CLI
set -uo pipefail
wine=$1 cli=$2
export LC_ALL=C.UTF-8 WINEDEBUG=-all
if ! command -v script >/dev/null 2>&1; then
  echo "no script(1) for a pseudo-terminal: not run"
  exit 0
fi
# What the console shows, without its escape sequences and CRs.
on_console() {
  timeout 120 script -q -e -c "$1" /dev/null | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r'
}
failed=0
cd "$(dirname "$cli")"
program=$(basename "$cli")

shown=$(on_console "'$wine' '$program' --period-unit µs --json" | grep -a '"btnInterrupt"')
if [[ $shown != *'"caption": "µs"'* ]]; then
  echo "the console shows the period unit as: $shown"
  failed=1
fi

pages=$(on_console "'$wine' cmd /c 'chcp & $program --version & chcp'" | grep -a 'code page')
if [[ $(sort -u <<<"$pages" | wc -l) != 1 || $(wc -l <<<"$pages") != 2 ]]; then
  echo "the code page before and after the driver:"$'\n'"$pages"
  failed=1
fi
((failed)) || echo "the console shows µs; its code page stays $(head -n 1 <<<"$pages" | tr -dc 0-9)"
exit $failed
