#!/usr/bin/env bash
# The Windows driver under Wine against the Linux driver: for every command line of the table,
# the same exit status and the same bytes on standard output and standard error.
#   compare-drivers.sh LINUX_CLI WINE WINDOWS_CLI TABLE
set -uo pipefail
linux_cli=$1 wine=$2 windows_cli=$3 table=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Wine hands the command line to the program in the charset of this locale; its own messages on
# standard error would differ from the Linux driver's.
export LC_ALL=C.UTF-8 WINEDEBUG=-all

# Relative names in the table are files beside it.
cd "$(dirname "$table")" || exit 1
table=$(basename "$table")

failed=0 compared=0
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  read -r -a args <<<"$line"
  "$linux_cli" "${args[@]}" >"$work/linux.out" 2>"$work/linux.err"
  linux_status=$?
  "$wine" "$windows_cli" "${args[@]}" >"$work/windows.out" 2>"$work/windows.err"
  windows_status=$?
  compared=$((compared + 1))
  if [[ $linux_status != "$windows_status" ]]; then
    echo "$line: exit status $windows_status on Windows, $linux_status on Linux"
    failed=1
  fi
  for stream in out err; do
    if ! cmp "$work/linux.$stream" "$work/windows.$stream" >"$work/cmp" 2>&1; then
      echo "$line: standard $([[ $stream == out ]] && echo output || echo error) differs:" \
        "$(cat "$work/cmp")"
      failed=1
    fi
  done
done <"$table"

if ((compared < 10)); then
  echo "only $compared command lines read from $table"
  failed=1
fi
((failed)) || echo "$compared command lines: the same bytes from both drivers"
exit $failed
