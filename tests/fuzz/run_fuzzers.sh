#!/bin/bash
# Builds every fuzz target with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, and runs each for SECONDS (default 600) on a corpus that starts from its seeds,
# JOBS targets at a time (default 4). Findings land in OUT/<target>/ as crash-*, leak-*,
# timeout-* or oom-* files; copy each into regressions/<target>/ to keep it as a test. Each
# target's line gives its runs and how many of them were mutations (0: it never fuzzed).
#   tests/fuzz/run_fuzzers.sh [SECONDS] [JOBS] [TARGET...]
# KORVANE_FUZZ_TIMEOUT: seconds one input may take before it counts as a hang (default 120).
# The largest seeds (side files just past the point limit, some 300 KB) take seconds each
# under the sanitizers on a busy machine, and inputs grow to their size.
set -eu
SECONDS_EACH=${1:-600}
JOBS=${2:-4}
TIMEOUT=${KORVANE_FUZZ_TIMEOUT:-120}
[ $# -ge 2 ] && shift 2 || shift $#
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${KORVANE_FUZZ_BUILD:-$SRC/build-fuzz}
OUT=${KORVANE_FUZZ_OUT:-$BUILD/fuzz-runs}

# clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev; setup.sh installs neither).
runtime=$(clang++ -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-$(uname -m).a
if ! command -v clang++ >/dev/null || [ ! -f "$runtime" ]; then
  echo "run_fuzzers.sh needs clang and its libFuzzer runtime: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi
export CC=clang CXX=clang++
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target fuzz_all

TARGETS=${*:-$(cd "$BUILD/fuzz" && ls fuzz_* | sed 's/^fuzz_//')}
mkdir -p "$OUT"
run_one() {
  t=$1
  dir=$OUT/$t
  mkdir -p "$dir/corpus"
  KORVANE_FUZZ_WRITE_SEEDS="$dir/corpus" "$BUILD/fuzz/fuzz_$t" >/dev/null 2>&1 || true
  start=$(date +%s)
  rc=0
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$BUILD/fuzz/fuzz_$t" "$dir/corpus" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" \
    -rss_limit_mb=2048 -artifact_prefix="$dir/" -print_final_stats=1 >"$dir/log.txt" 2>&1 \
    || rc=$?
  end=$(date +%s)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log.txt" | grep -o '[0-9]*$' || echo 0)
  # The corpus run ends at "#N INITED"; the runs after it are mutations.
  seeds=$(grep -o '^#[0-9]*[[:space:]]*INITED' "$dir/log.txt" | grep -o '[0-9]*' || echo 0)
  echo "$t seconds=$((end - start)) runs=${runs:-0} mutations=$(( ${runs:-0} - ${seeds:-0} )) exit=$rc findings=$(ls "$dir" | grep -c -E '^(crash|leak|timeout|oom)-' || true)"
}
export OUT BUILD SECONDS_EACH TIMEOUT
for t in $TARGETS; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 1; done
  run_one "$t" &
done
wait
