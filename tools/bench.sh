#!/usr/bin/env bash
# Builds the benchmarks (Release) and measures everything docs/BENCHMARKS.md reports, each figure
# next to its reference taken in the same run:
#   1. the control model: recalculation, user actions, search, patterns, listings (Google Benchmark)
#   2. the same user actions through the Qt window on the offscreen platform
#   3. tickwright-cli --json as a whole process, beside tickwright-cli --version (hyperfine)
#   4. the window program's start to its mapped and first painted window and its peak memory,
#      beside qt_baseline_full and qt_baseline_empty (the startup kit in ../shared/perf)
#   5. what the window program does while idle (strace and perf over 2 s), beside the baseline
#   6. the instructions of the window program's main thread from its start to the end of its first
#      paint (callgrind, offscreen), beside qt_baseline_full: a count that load does not move
#   7. the instructions of each user action of step 2, from its widget and from the model
#      (callgrind); and
#      those of its other threads
# Results go to $BENCH_OUT (default build-bench/bench-results), with summary.md.
#
# Usage: tools/bench.sh [STEP...]   STEP: model qt cli startup idle callgrind actions (default: all; the
# summary takes whatever results are in $BENCH_OUT).
#
# Environment: BUILD_DIR (build-bench), BENCH_OUT, PERF_KIT (../shared/perf), REPS (10: repetitions
# of each model benchmark), QT_REPS (5: rounds of the Qt ones), CLI_ROUNDS (10: rounds of 30
# runs of each command of the cli step), STARTUP_RUNS (40). Takes about 10 minutes.
# The test suite never runs this.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROOT=$(pwd)

BUILD_DIR=${BUILD_DIR:-build-bench}
OUT=${BENCH_OUT:-$BUILD_DIR/bench-results}
PERF_KIT=${PERF_KIT:-../shared/perf}
REPS=${REPS:-10}
QT_REPS=${QT_REPS:-5}
STARTUP_RUNS=${STARTUP_RUNS:-40}
CLI_ROUNDS=${CLI_ROUNDS:-10}

# What the measurements need beyond the build (tools/setup.sh installs the build's own needs).
PACKAGES=(cmake g++ make qt6-base-dev qt6-svg-dev libbenchmark-dev hyperfine xvfb libx11-dev
          libxdamage-dev strace valgrind python3)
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
if [ ! -x "$PERF_KIT/startup.sh" ]; then
  echo "bench: the startup kit is not at $PERF_KIT (set PERF_KIT)" >&2
  exit 2
fi

mkdir -p "$OUT"
step() { printf '\n== %s (load average %s)\n' "$*" "$(cut -d' ' -f1-3 /proc/loadavg)" >&2; }
STEPS=("$@")
if ((${#STEPS[@]} == 0)); then STEPS=(model qt cli startup idle callgrind actions); fi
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
CLI=$BUILD_DIR/tickwright-cli
GUI=$BUILD_DIR/tickwright
BASELINE=$BUILD_DIR/perf-baseline
cmake -S "$PERF_KIT/baseline" -B "$BASELINE" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BASELINE" --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null

step "machine"
{
  echo "date: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "nproc: $(nproc)"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "kernel: $(uname -sr)"
  echo "compiler: $(c++ --version | head -n 1)"
  echo "qt: $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null)"
  echo "google benchmark: $(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null)"
  echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)$(git diff --quiet 2>/dev/null || echo ' (with local changes)')"
  echo
  lscpu
} >"$OUT/machine.txt"
grep -E '^(Model name|CPU\(s\)|Thread|Core|Socket)' "$OUT/machine.txt" >&2 || true

GBENCH_ARGS=(--benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true
             --benchmark_out_format=json)

if wanted model; then
  step "control model (Google Benchmark, $REPS repetitions)"
  "$BENCH_DIR/tw_bench_model" "${GBENCH_ARGS[@]}" --benchmark_out="$OUT/model.json"
fi

if wanted qt; then
  step "Qt window, offscreen ($QT_REPS rounds)"
  # Only the action is timed, but each run also waits for the window to settle after putting the
  # action back: a short minimum time keeps the whole step to a few minutes. The repetitions are
  # rounds of the whole set, one run of each benchmark per round, so that a slow spell of the
  # shared machine falls on one repetition of every benchmark rather than on every repetition of
  # one; the report takes the median of the rounds. The offscreen platform warns about every
  # window it cannot size by hints; nothing is lost by hiding that.
  rm -f "$OUT"/qt.json "$OUT"/qt-round-*.json
  for round in $(seq "$QT_REPS"); do
    QT_QPA_PLATFORM=offscreen "$BENCH_DIR/tw_bench_qt" --benchmark_out_format=json \
      --benchmark_min_time=0.1 --benchmark_out="$OUT/qt-round-$round.json" 2>&1 |
      grep -v 'propagateSizeHints'
  done
fi

if wanted cli; then
  step "tickwright-cli --json, whole process (hyperfine)"
  ACTIONS=(--preset 10 --timer 1 --prescaler 1:8 --preload 3036 --isr-overhead 20 --lang mikroC
           --search-period 10ms)
  # hyperfine runs one command's runs before the next one's: over 300 runs each, /bin/true was
  # timed a second or more after --version, and its median moved from 1.1 to 1.7 ms between
  # runs of the step as the machine's spells came and went. In rounds of a few runs each, every
  # command is timed within the same fraction of a second as the others; the report takes each
  # round's ratios and their median over the rounds.
  rm -f "$OUT"/cli.json "$OUT"/cli-round-*.json
  for round in $(seq "$CLI_ROUNDS"); do
    hyperfine -N --style none --warmup 5 --runs 30 --export-json "$OUT/cli-round-$round.json" \
      -n "tickwright-cli --version" "$CLI --version" \
      -n "tickwright-cli ACTIONS --json" "$CLI ${ACTIONS[*]} --json" \
      -n "tickwright-cli --json" "$CLI --json" \
      -n "/bin/true" "/bin/true"
  done
  echo "ACTIONS = ${ACTIONS[*]}" >"$OUT/cli-actions.txt"
fi

if wanted startup; then
  step "window program start, beside qt_baseline_full ($STARTUP_RUNS runs each, interleaved)"
  mkdir -p "$BUILD_DIR/perf-cache"
  # The window program does not quit by itself: every command is killed 300 ms after its map, the
  # baseline too, so that all are measured alike.
  PERF_CACHE_DIR=$BUILD_DIR/perf-cache "$PERF_KIT/startup.sh" -n "$STARTUP_RUNS" -w 2 -s 300 \
    --raw "$OUT/startup.tsv" \
    "$BASELINE/qt_baseline_full" ::: "$GUI" ::: "$BASELINE/qt_baseline_empty" |
    tee "$OUT/startup.txt" | grep -v '^round'
fi

if wanted idle; then
  step "idle: 2 s after start, beside qt_baseline_full"
  XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$displayfile" >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill "$XVFB" 2>/dev/null || true; rm -f "$displayfile"' EXIT
  for _ in $(seq 100); do
    if [ -s "$displayfile" ]; then break; fi
    sleep 0.1
  done
  display=$(head -n 1 "$displayfile")
  : >"$OUT/idle.txt"
  for program in "$BASELINE/qt_baseline_full" "$GUI"; do
    DISPLAY=:$display QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
    pid=$!
    # Started, mapped, painted and settled well before the 2 s that count.
    sleep 1.5
    {
      echo "### $(basename "$program")"
      timeout -s INT 2 strace -f -c -p "$pid" 2>&1 || true
      if command -v perf >/dev/null 2>&1; then
        perf stat -e task-clock,context-switches,cpu-migrations -p "$pid" -- sleep 2 2>&1 || true
      fi
    } >>"$OUT/idle.txt"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
  grep -E '^###|total|task-clock|context-switches' "$OUT/idle.txt" >&2 || true
fi

if wanted callgrind; then
  step "callgrind: instructions of the main thread until the first paint, beside qt_baseline_full"
  # Offscreen, on a screen as large as startup's (the window program refuses a small one). Each
  # program's main thread is counted from its start to the end of its first repaint pass
  # (QWidgetRepaintManager::paintAndFlush): callgrind writes that part as soon as the pass ends,
  # and the program is then stopped. Both programs are run alike, the window program twice.
  screen_json=$OUT/offscreen-screen.json
  echo '{"screens":[{"name":"bench","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' \
    >"$screen_json"
  rm -rf "$OUT/callgrind"
  mkdir -p "$OUT/callgrind"
  : >"$OUT/callgrind.tsv"
  for program in "$BASELINE/qt_baseline_full" "$GUI" "$BASELINE/qt_baseline_full" "$GUI"; do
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
    # The other threads (the window program's font configuration load, Qt's own workers) are
    # written when the program ends: their whole run, which lies about all before the paint.
    others=0
    for part in "$prefix.$pid"-*; do
      case "$part" in *-01) continue ;; esac
      n=$(sed -n 's/^summary: //p' "$part")
      others=$((others + ${n:-0}))
    done
    printf '%s\t%s\t%s\t%s\n' "$name" "$count" "$first" "$others" >>"$OUT/callgrind.tsv"
    printf '%s: %s instructions, other threads %s\n' "$name" "$count" "$others" >&2
  done
fi

if wanted actions; then
  step "callgrind: instructions of each action through the window, from its widget and from the model"
  # Each benchmark runs once (one timed run) under callgrind, which counts only the function that
  # holds the timed part: the widget's action with what follows it, or the model's action. The
  # counts do not move with the load, unlike the times of the qt step.
  rm -rf "$OUT/callgrind-actions"
  mkdir -p "$OUT/callgrind-actions"
  : >"$OUT/callgrind-actions.tsv"
  mapfile -t benchmarks < <(QT_QPA_PLATFORM=offscreen "$BENCH_DIR/tw_bench_qt" --benchmark_list_tests \
    2>/dev/null | grep -E '^BM_Qt(UserAction|ModelAction)/')
  count_action() {  # count_action LISTED_NAME (with its /manual_time)
    local listed=$1 name=${1%/manual_time} toggle='tw::bench::RunTimedAction*' file
    case "$name" in BM_QtUserAction/*) toggle='tw::bench::*RunTimedWidgetAction*' ;; esac
    file=$OUT/callgrind-actions/$(echo "$name" | tr '/' '_')
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$file.out" \
      --toggle-collect="$toggle" "$BENCH_DIR/tw_bench_qt" --benchmark_filter="^$listed\$" \
      --benchmark_min_time=0.0000001 --benchmark_format=json >"$file.json" 2>/dev/null
    python3 -c 'import json, sys
runs = sum(b["iterations"] for b in json.load(open(sys.argv[1]))["benchmarks"])
total = next(int(l.split()[1]) for l in open(sys.argv[2]) if l.startswith("summary:"))
print(f"{sys.argv[3]}\t{total // runs}")' "$file.json" "$file.out" "$name"
  }
  jobs_max=$(( $(nproc 2>/dev/null || echo 2) / 2 + 1 ))
  # Waits for the counts only: the idle step's X server is a background job of this shell too,
  # and stays up until the script ends.
  counting=()
  for name in "${benchmarks[@]}"; do
    while (( $(jobs -rp | grep -cxFf <(printf '%s\n' "${counting[@]}" 0)) >= jobs_max )); do
      sleep 0.2
    done
    # Each count to a file of its own: lines appended by parallel jobs to one file can run into
    # each other.
    count_action "$name" >"$OUT/callgrind-actions/$(echo "${name%/manual_time}" | tr '/' '_').tsv" &
    counting+=("$!")
  done
  wait "${counting[@]}"
  cat "$OUT"/callgrind-actions/*.tsv | sort >"$OUT/callgrind-actions.tsv"
  wc -l <"$OUT/callgrind-actions.tsv" | xargs printf 'bench: %s actions counted\n' >&2
fi

step "summary"
python3 tools/bench_report.py "$OUT" >"$OUT/summary.md"
cat "$OUT/summary.md"
echo >&2
echo "bench: results in $OUT (summary.md; raw: model.json qt-round-*.json cli-round-*.json startup.tsv idle.txt callgrind.tsv callgrind-actions.tsv)" >&2
