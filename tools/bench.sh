#!/usr/bin/env bash
# Builds the benchmarks (Release) and measures what docs/BENCHMARKS.md reports, each figure next
# to its reference taken in the same run and to its budget:
#   model      the control model: recalculation and the user actions alone (Google Benchmark)
#   qt         the same actions through the Qt window and the dialogs it opens, offscreen, at one
#              and two device pixels per pixel (Google Benchmark)
#   cli        tickwright-cli as a whole process, beside /bin/true (hyperfine)
#   callgrind  the window program's instructions from its start to its first paint, beside
#              qt_baseline_full of the startup kit (../shared/perf/baseline)
# Results go to $BENCH_OUT (default build-bench/bench-results), with summary.md.
#
# Usage: tools/bench.sh [STEP...]   (default: all four; the summary takes whatever results are in
# $BENCH_OUT). Environment: BUILD_DIR (build-bench), BENCH_OUT, PERF_KIT (../shared/perf),
# QT_REPS (5 rounds of the qt step at each scale), CLI_ROUNDS (10). Takes about 10 minutes.
# The test suite never runs this.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_DIR=${BUILD_DIR:-build-bench}
OUT=${BENCH_OUT:-$BUILD_DIR/bench-results}
PERF_KIT=${PERF_KIT:-../shared/perf}
QT_REPS=${QT_REPS:-5}
CLI_ROUNDS=${CLI_ROUNDS:-10}

# What the measurements need beyond the build (tools/setup.sh installs the build's own needs).
PACKAGES=(cmake g++ make qt6-base-dev qt6-svg-dev libbenchmark-dev hyperfine valgrind python3)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "bench: installing ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >&2
fi

mkdir -p "$OUT"
step() { printf '\n== %s (load average %s)\n' "$*" "$(cut -d' ' -f1-3 /proc/loadavg)" >&2; }
STEPS=("$@")
if ((${#STEPS[@]} == 0)); then STEPS=(model qt cli callgrind); fi
wanted() {
  local s
  for s in "${STEPS[@]}"; do
    if [ "$s" = "$1" ]; then return 0; fi
  done
  return 1
}

step "build ($BUILD_DIR, Release)"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTICKWRIGHT_GUI=ON -DTICKWRIGHT_BENCH=ON \
  >/dev/null
cmake --build "$BUILD_DIR" --target tw_bench_model tw_bench_qt tickwright tickwright-cli \
  --parallel "$(nproc 2>/dev/null || echo 2)"
BENCH_DIR=$BUILD_DIR/bench

{
  echo "date: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "nproc: $(nproc)"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "qt: $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null)"
  echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)$(git diff --quiet 2>/dev/null || echo ' (with local changes)')"
  lscpu | grep -E '^Model name'
} >"$OUT/machine.txt"

if wanted model; then
  step "control model (Google Benchmark)"
  "$BENCH_DIR/tw_bench_model" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_out_format=json --benchmark_out="$OUT/model.json"
fi

if wanted qt; then
  # Rounds of the whole set, one run of each benchmark per round, so that a slow spell of the
  # shared machine falls on one round of every benchmark rather than on every run of one; the
  # report takes the median of the rounds. The offscreen platform warns about every window it
  # cannot size by hints; nothing is lost by hiding that.
  rm -f "$OUT"/qt-*.json
  for scale in 1 2; do
    step "Qt window, offscreen, ${scale}x ($QT_REPS rounds)"
    for round in $(seq "$QT_REPS"); do
      QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale "$BENCH_DIR/tw_bench_qt" \
        --benchmark_out_format=json --benchmark_min_time=0.1 \
        --benchmark_out="$OUT/qt-${scale}x-$round.json" 2>&1 | grep -v 'propagateSizeHints'
    done
  done
fi

if wanted cli; then
  step "tickwright-cli, whole process, beside /bin/true (hyperfine, $CLI_ROUNDS rounds)"
  # In rounds of a few runs each, every command is timed within the same fraction of a second as
  # the others; the report takes each round's ratios and their median over the rounds.
  rm -f "$OUT"/cli-*.json
  for round in $(seq "$CLI_ROUNDS"); do
    hyperfine -N --style none --warmup 5 --runs 30 --export-json "$OUT/cli-$round.json" \
      -n "tickwright-cli --version" "$BUILD_DIR/tickwright-cli --version" \
      -n "tickwright-cli --json" "$BUILD_DIR/tickwright-cli --json" \
      -n "/bin/true" "/bin/true"
  done
fi

if wanted callgrind && [ ! -d "$PERF_KIT/baseline" ]; then
  echo "bench: no callgrind step: the startup kit is not at $PERF_KIT (set PERF_KIT)" >&2
elif wanted callgrind; then
  step "callgrind: instructions of the main thread until the first paint, beside qt_baseline_full"
  BASELINE=$BUILD_DIR/perf-baseline
  cmake -S "$PERF_KIT/baseline" -B "$BASELINE" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BASELINE" --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null
  # Offscreen, on a screen of 1280 x 1024 (the window program refuses a small one). Each
  # program's main thread is counted from its start to the end of its first repaint pass
  # (QWidgetRepaintManager::paintAndFlush): callgrind writes that part as soon as the pass ends,
  # and the program is then stopped. Two runs each, in turn.
  screen_json=$OUT/offscreen-screen.json
  echo '{"screens":[{"name":"bench","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' \
    >"$screen_json"
  rm -rf "$OUT/callgrind"
  mkdir -p "$OUT/callgrind"
  : >"$OUT/callgrind.tsv"
  for program in "$BASELINE/qt_baseline_full" "$BUILD_DIR/tickwright" \
                 "$BASELINE/qt_baseline_full" "$BUILD_DIR/tickwright"; do
    name=$(basename "$program")
    prefix=$OUT/callgrind/$name.$(date +%s%N)
    QT_QPA_PLATFORM="offscreen:configfile=$screen_json" \
      valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$prefix.%p" \
      --dump-after='QWidgetRepaintManager::paintAndFlush*' "$program" >/dev/null 2>&1 &
    pid=$!
    first=""
    for _ in $(seq 600); do
      # The part is complete once its last line, the totals, is written.
      first=$(compgen -G "$prefix.*.1-01" | head -n 1 || true)
      if [ -n "$first" ] && grep -q '^totals:' "$first"; then break; fi
      first=""
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -z "$first" ]; then
      echo "bench: callgrind saw no paint of $name" >&2
      continue
    fi
    count=$(sed -n 's/^summary: //p' "$first")
    printf '%s\t%s\n' "$name" "$count" >>"$OUT/callgrind.tsv"
    printf '%s: %s instructions\n' "$name" "$count" >&2
  done
fi

step "summary"
python3 tools/bench_report.py "$OUT" >"$OUT/summary.md"
cat "$OUT/summary.md"
