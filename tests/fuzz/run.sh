#!/usr/bin/env bash
# Longer fuzzing runs: builds the fuzz targets with clang and libFuzzer in build-fuzz/ and runs
# each for SECONDS (default 60) on a working copy of its seeds. A crash leaves its input in
# build-fuzz/findings/; keep it among the seeds and add a case to the ordinary tests.
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_FUZZ=ON >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build build-fuzz -j4 --target "${targets[@]}"
mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  parser=${target#fuzz_}
  corpus=build-fuzz/corpus/$parser
  mkdir -p "$corpus"
  cp -n tests/fuzz/seeds/"$parser"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: ${seconds}s"
  build-fuzz/bin/"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix=build-fuzz/findings/"$parser"- "$corpus"
done
