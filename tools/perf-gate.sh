#!/usr/bin/env bash
# The performance gate: the late farm's logic, its frame drawn offscreen (whole and as a software
# window redraws it) and a headless minute of it, each timed beside a yardstick of the same kind
# that no change to the game touches (bench/farm_bench.cpp: BM_Reference*), in the same run.
# Times on a shared machine swing; the ratio of the fastest runs much less. Fails when a ratio
# exceeds its recorded baseline (bench/perf_gate.json) by more than the margin there.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: tools/perf-gate.sh [--build DIR] [--runs N] [--record] [--help]

  --build DIR  a build with the benchmarks (default build-release; built if missing)
  --runs N     runs of the benchmark binary, each timing every figure once (default 5);
               a figure over its limit is measured twice more with as many runs
  --record     write the measured ratios as the new baseline instead of checking them
EOF
}

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-release"
runs=5
record=0
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --build) build="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --record) record=1; shift ;;
    *) echo "perf-gate.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

if [ ! -x "$build/eggfarm_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEGGFARM_BENCH=ON >/dev/null
  cmake --build "$build" -j "${EGGFARM_JOBS:-$(nproc)}" --target eggfarm_bench >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
filter='FarmLateGameLogic$|FarmLateGameRendered/(0|2)$|FarmLateGameHeadlessMinute|Reference'
measure() { # runs numbered from $1 to $2
  for run in $(seq "$1" "$2"); do
    "$build/eggfarm_bench" --benchmark_filter="$filter" --benchmark_min_time=0.1 \
      --benchmark_format=json >"$work/run-$run.json" 2>/dev/null
  done
}

# A figure over its limit is measured twice more before it counts as a regression: a burst of
# load from a neighbour on a shared machine slows the game's cache-hungry figures more than the
# small yardsticks, while a real regression stays over the limit however often it is measured.
check() { # $1: runs so far, $2: 1 in the last round
  python3 - "$work" "$1" "$root/bench/perf_gate.json" "$record" "$2" <<'EOF'
import json, statistics, sys
work, runs, baseline_path, record = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4] == "1"
last_round = sys.argv[5] == "1"

# figure: (benchmark, yardstick)
figures = {
    "late-game logic per frame / reference logic": ("BM_FarmLateGameLogic", "BM_ReferenceLogic"),
    "late-game frame drawn offscreen / reference blit": ("BM_FarmLateGameRendered/0", "BM_ReferenceBlit"),
    "late-game changed areas redrawn / reference blit": ("BM_FarmLateGameRendered/2", "BM_ReferenceBlit"),
    "headless minute / reference logic": ("BM_FarmLateGameHeadlessMinute", "BM_ReferenceLogic"),
}
# Noise only ever adds time: each figure and each yardstick counts with its fastest run.
times = {}
for r in range(1, runs + 1):
    for b in json.load(open(f"{work}/run-{r}.json"))["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit(f"perf-gate: {b['name']} failed: {b.get('error_message')}")
        unit = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        times.setdefault(b["name"], []).append(b["real_time"] * unit)
for figure, yardstick in figures.values():
    for name in (figure, yardstick):
        if len(times.get(name, [])) != runs:
            sys.exit(f"perf-gate: {name} did not run {runs} times")
medians = {name: min(times[f]) / min(times[y]) for name, (f, y) in figures.items()}
spread = {name: (statistics.median(times[f]) / statistics.median(times[y])) for name, (f, y) in figures.items()}

if record:
    old = json.load(open(baseline_path)) if __import__("os").path.exists(baseline_path) else {}
    json.dump({"margin": old.get("margin", 0.5), "ratios": {k: round(v, 4) for k, v in medians.items()}},
              open(baseline_path, "w"), indent=2)
    open(baseline_path, "a").write("\n")
    print(f"perf-gate: baseline written to {baseline_path}")
    for name, m in medians.items():
        print(f"  {name}: {m:.4g}")
    sys.exit(0)

baseline = json.load(open(baseline_path))
margin = baseline["margin"]
failed = []
w = max(len(n) for n in figures)
print(f"{'figure'.ljust(w)}  fastest / fastest (medians) over {runs} runs   baseline   limit")
for name, m in medians.items():
    base = baseline["ratios"][name]
    limit = base * (1 + margin)
    verdict = "ok" if m <= limit else "REGRESSED"
    if m > limit:
        failed.append(name)
    print(f"{name.ljust(w)}  {m:.4g} ({spread[name]:.4g})   {base:.4g}   {limit:.4g}  {verdict}")
if failed and last_round:
    sys.exit(f"perf-gate: {len(failed)} figure(s) regressed by more than {margin:.0%}: " + ", ".join(failed))
if failed:
    print(f"perf-gate: {len(failed)} figure(s) over the limit; measuring again")
    sys.exit(3)
print(f"perf-gate: every figure within {margin:.0%} of its baseline")
EOF
}

rounds=3
[ "$record" = 1 ] && rounds=1
for round in $(seq "$rounds"); do
  measure $(((round - 1) * runs + 1)) $((round * runs))
  rc=0
  check $((round * runs)) "$([ "$round" = "$rounds" ] && echo 1 || echo 0)" || rc=$?
  [ $rc -eq 3 ] || exit $rc
done
