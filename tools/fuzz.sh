#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, ASan and UBSan into build-fuzz/, runs every kept
# regression input once, then fuzzes each harness for SECONDS (default 20) from the seed corpus
# in fuzz/corpus/. A finding fails the run and is left in build-fuzz/findings/; fix it and keep
# the input in fuzz/regressions/<harness>/.
#   tools/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DEGGFARM_FUZZ=ON -DEGGFARM_TESTS=OFF -DEGGFARM_BENCH=OFF >/dev/null
# A build that fails shows why.
cmake --build build-fuzz -j6 >build-fuzz/build.log 2>&1 || { grep -E "error|warning" build-fuzz/build.log >&2; exit 1; }
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$f" _fuzz.cpp)"); done
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/findings
failed=0 runs=0
for h in "${harnesses[@]}"; do
  bin=build-fuzz/${h}_fuzz
  work=build-fuzz/corpus/$h
  mkdir -p "$work"
  regressions=(fuzz/regressions/"$h"/*)
  if [ -e "${regressions[0]}" ]; then
    if ! "$bin" "${regressions[@]}" >"build-fuzz/$h.regressions.log" 2>&1; then
      echo "$h: a kept regression input fails again (build-fuzz/$h.regressions.log)"
      failed=$((failed + 1))
      continue
    fi
  fi
  log=build-fuzz/$h.log
  if "$bin" "$work" "fuzz/corpus/$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -artifact_prefix="build-fuzz/findings/$h-" -print_final_stats=1 >"$log" 2>&1; then
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    runs=$((runs + n))
    echo "$h: $n runs, no finding"
  else
    echo "$h: FINDING, see $log and build-fuzz/findings/"
    failed=$((failed + 1))
  fi
done
echo "fuzzing: ${#harnesses[@]} harnesses, $runs runs, $failed with a finding"
[ "$failed" -eq 0 ]
