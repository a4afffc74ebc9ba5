#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build-fuzz/ and runs each for a set time.
#
#   tools/fuzz.sh [SECONDS_EACH] [TARGET...]    default: 60 seconds, all targets
#   FUZZ_SEED=N tools/fuzz.sh ...               the same inputs on every run (CI)
#   tools/fuzz.sh --coverage [TARGET...]        line coverage of the project's sources reached
#                                               by each target's corpus (build-fuzz/coverage/)
#
# Each target keeps its corpus in build-fuzz/corpus/TARGET, so later runs go on from there. A
# failure leaves its input in build-fuzz/crashes/TARGET/ and the script exits non-zero; the
# target's output names the broken property (the action target prints a reproducer row for the
# table in tests/reliability/RandomSequenceTest.cpp).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

ALL_TARGETS=(fuzz_number_reader fuzz_format_pattern fuzz_number_text fuzz_actions fuzz_chip_model
             fuzz_configuration fuzz_configuration_link)
JOBS=${JOBS:-2}

coverage=0
if [ "${1:-}" = "--coverage" ]; then
  coverage=1
  shift
fi
seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${ALL_TARGETS[@]}")
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is missing (Debian: clang libclang-rt-14-dev)" >&2
  exit 1
fi

# What libFuzzer needs per target beyond the defaults: the action sequences need room for a few
# dozen actions, the number texts are one double.
options_for() {
  case "$1" in
    fuzz_actions) echo "-max_len=1024" ;;
    fuzz_number_text) echo "-max_len=8" ;;
    fuzz_chip_model) echo "-max_len=64" ;;
    fuzz_format_pattern) echo "-max_len=208 -dict=tests/fuzz/numbers.dict" ;;
    fuzz_number_reader) echo "-max_len=512 -dict=tests/fuzz/numbers.dict" ;;
    fuzz_configuration) echo "-max_len=4096 -dict=tests/fuzz/configuration.dict" ;;
    fuzz_configuration_link) echo "-max_len=2048 -dict=tests/fuzz/configuration.dict" ;;
  esac
}

# Real inputs a target starts from besides its own corpus: saved configuration files.
seeds_for() {
  case "$1" in
    fuzz_configuration | fuzz_configuration_link) echo "tests/fuzz/configurations" ;;
  esac
}

configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTICKWRIGHT_FUZZ=ON -DTICKWRIGHT_TESTS=OFF -DTICKWRIGHT_BENCH=OFF -DTICKWRIGHT_GUI=OFF \
      "$@" >/dev/null
  else
    # A tree configured before a target was added knows no rule for it until configured again.
    cmake -S . -B "$dir" >/dev/null
  fi
  cmake --build "$dir" --target "${targets[@]}" --parallel "$JOBS" >/dev/null
}

if [ $coverage -eq 1 ]; then
  dir=build-fuzz/coverage
  configure "$dir" "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping"
  printf '%-22s %s\n' "target" "lines of the project's sources covered (llvm-cov)"
  for target in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$target
    if [ ! -d "$corpus" ]; then
      echo "$target: no corpus yet; run tools/fuzz.sh first" >&2
      continue
    fi
    rm -f "$dir/$target.profraw"
    LLVM_PROFILE_FILE="$dir/$target.profraw" "$dir/tests/fuzz/$target" -runs=0 \
      $(options_for "$target") "$corpus" >/dev/null 2>&1
    llvm-profdata merge -sparse "$dir/$target.profraw" -o "$dir/$target.profdata"
    echo "== $target"
    llvm-cov report "$dir/tests/fuzz/$target" -instr-profile="$dir/$target.profdata" \
      -ignore-filename-regex='(/usr/|tests/)' | sed 's/^/   /'
  done
  exit 0
fi

configure build-fuzz
printf '%-22s %8s %12s %10s %s\n' "target" "seconds" "executions" "exec/s" "edges covered"
failed=0
failures=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  crashes=build-fuzz/crashes/$target
  log=build-fuzz/$target.log
  mkdir -p "$corpus" "$crashes"
  set +e
  # shellcheck disable=SC2046
  "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$crashes/" ${FUZZ_SEED:+-seed="$FUZZ_SEED"} $(options_for "$target") \
    "$corpus" $(seeds_for "$target") >"$log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  edges=$(sed -n 's/.*\(cov: [0-9]*\).*/\1/p' "$log" | tail -1)
  total=$(sed -n 's/.*Loaded 1 modules *(\([0-9]*\) inline 8-bit counters).*/\1/p' "$log" | head -1)
  printf '%-22s %8s %12s %10s %s of %s\n' "$target" "$seconds" "${runs:-?}" "${speed:-?}" \
    "${edges#cov: }" "${total:-?}"
  if [ $status -ne 0 ]; then
    failed=1
    failures=$((failures + 1))
    echo "  FAILED: see $log; input kept in $crashes/" >&2
    grep -E "property failed|invariant .* broken|ERROR|SUMMARY|^ *\{\"Fuzz\"" "$log" | head -8 >&2
  fi
done
echo "fuzz: $((${#targets[@]} - failures)) passed, $failures failed"
exit $failed
