#!/usr/bin/env bash
# Runs a test of the WebAssembly build, or reports it skipped (77) when that build is missing.
#   run-web-test.sh WEB_DIR COMMAND...
web_dir=$1
shift
if [[ ! -f $web_dir/tickwright-cli.js || ! -f $web_dir/tickwright.html ]]; then
  echo "no WebAssembly build in $web_dir (tools/web.sh $web_dir makes it)"
  exit 77
fi
exec "$@"
