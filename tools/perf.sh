#!/usr/bin/env bash
# Builds a release into build-release/ and prints, in one run, the game's performance figures on
# the late-game farm (every ladder and shop item bought) beside a bare SDL2 window that only
# clears and presents: logic per frame, idle CPU and memory in a window, the first farm frame,
# start-up, the longest save commit, headless speed and the binary's size.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: tools/perf.sh [--seconds N] [--runs N] [--help]

Builds Release into build-release/ and measures, side by side in one run:
  - farm logic per frame, late game: headless (Google Benchmark) and in the window
  - idle CPU of the game window against the bare SDL2 window (bench/bare_window), with SDL's
    default renderer and with the software renderer, under Xvfb
  - the first farm frame after entry, start to first frame, peak RSS
  - the spread of 20,000 save commits up to the longest
  - headless and autoplay game seconds per wall second, the stripped binary's size
Figures are medians over the runs, with the spread (min-max) beside them.

  --seconds N  how long each window is measured once settled (default 8)
  --runs N     runs of each window and headless measurement (default 3)
EOF
}

seconds=8
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --measure-windows) shift; break ;;
    *) echo "perf.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build-release"

# One window run: starts PROGRAM, lets it settle, samples its CPU time over the measured
# seconds and its peak RSS, closes it with SIGTERM and keeps its report.
measure_window() {
  local out="$1" driver="$2"; shift 2
  local t0 pid tick a b hwm
  tick=$(getconf CLK_TCK)
  t0=$(date +%s%N)
  SDL_RENDER_DRIVER="$driver" SDL_AUDIODRIVER=dummy EGGFARM_PERF_T0="$t0" \
    EGGFARM_PERF_REPORT="$out.report" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  echo "{\"cpu_percent\": $(awk -v a="$a" -v b="$b" -v t="$tick" -v s="$seconds" \
    'BEGIN {print (b - a) * 100 / t / s}'), \"rss_kib\": $hwm, \"report\": $(cat "$out.report")}" \
    >"$out"
}

# Runs inside Xvfb: every window configuration, interleaved so that noise hits them alike.
if [ "${1:-}" = "--windows" ]; then
  work="$2"
  for run in $(seq "$runs"); do
    for driver in "" software; do
      name=${driver:-default}
      rm -rf "$work/run-save" && cp -r "$work/save" "$work/run-save"
      measure_window "$work/game-$name-$run.json" "$driver" \
        "$bin/eggfarm" --data-dir "$work/run-save"
      measure_window "$work/bare-$name-$run.json" "$driver" "$bin/eggfarm_bare_window"
    done
  done
  exit 0
fi

cd "$root"
tools/deps.sh
if ! command -v xvfb-run >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
fi
echo "building Release into build-release/ ..."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DEGGFARM_TESTS=OFF \
  -DEGGFARM_BENCH=ON >/dev/null
cmake --build build-release -j6 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The late-game save: the whole-farm scenario without its dumps.
grep -v '^dump' tests/scenarios/farm_whole_farm.txt | sed 's/ *#.*//' >"$work/late.txt"
printf 'wait 5\nquit\n' >>"$work/late.txt"
"$bin/eggfarm" --headless --data-dir "$work/save" --script "$work/late.txt" >/dev/null

echo "benchmarks ..."
"$bin/eggfarm_bench" --benchmark_filter='FarmLateGame|Spread' --benchmark_repetitions="$runs" \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null

echo "headless runs ..."
printf 'wait 3600\nquit\n' >"$work/hour.txt"
for run in $(seq "$runs"); do
  rm -rf "$work/run-save" && cp -r "$work/save" "$work/run-save"
  a=$(date +%s%N)
  "$bin/eggfarm" --headless --data-dir "$work/run-save" --script "$work/hour.txt" >/dev/null
  b=$(date +%s%N)
  echo "$(( (b - a) / 1000 ))" >>"$work/headless-us"
done
echo "autoplay runs ..."
for run in $(seq "$runs"); do
  "$bin/eggfarm" --autoplay --report "$work/autoplay" 2>/dev/null |
    sed -n 's/.*(\([0-9]*\) game seconds per wall second).*/\1/p' | tail -1 >>"$work/autoplay-speed"
done
strip -o "$work/eggfarm.stripped" "$bin/eggfarm"
stat -c %s "$work/eggfarm.stripped" >"$work/binary-bytes"

echo "windows under Xvfb ($runs runs of ${seconds}s each) ..."
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --seconds "$seconds" --runs "$runs" \
  --measure-windows --windows "$work"

python3 - "$work" "$runs" <<'EOF'
import json, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])

def load(name):
    return [json.load(open(f"{work}/{name}-{r}.json")) for r in range(1, runs + 1)]

def fig(values, fmt="{:.1f}"):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    m = statistics.median(values)
    if len(values) == 1:
        return fmt.format(m)
    return f"{fmt.format(m)} ({fmt.format(min(values))}-{fmt.format(max(values))})"

bench = json.load(open(f"{work}/bench.json"))["benchmarks"]
def runs_of(name):
    return [b for b in bench if b.get("run_type") == "iteration" and b["name"].startswith(name)]
logic_ns = [b["real_time"] for b in runs_of("BM_FarmLateGameLogic") if "Paced" not in b["name"]]
paced_us = [b["real_time"] for b in runs_of("BM_FarmLateGameLogicPaced")]
drawn_us = [b["real_time"] for b in runs_of("BM_FarmLateGameRendered/0")]
changed_us = [b["real_time"] for b in runs_of("BM_FarmLateGameRendered/1")]
areas_us = [b["real_time"] for b in runs_of("BM_FarmLateGameRendered/2")]
commits = runs_of("BM_CommitSpreadOver20000Frames")

g = {d: load(f"game-{d}") for d in ("default", "software")}
b = {d: load(f"bare-{d}") for d in ("default", "software")}
def ratio(d, key):
    return [x[key] / y[key] if y[key] else None for x, y in zip(g[d], b[d])]
def start_ratio(d):
    return [x["report"].get("start_to_first_frame_ms", 0) / y["report"]["start_to_first_frame_ms"]
            for x, y in zip(g[d], b[d])]
entry = [max(x["report"]["first_frame_after_entry_ms"] or [0]) for d in g for x in g[d]]
headless = [3600 / (int(l) / 1e6) for l in open(f"{work}/headless-us")]
autoplay = [int(l) for l in open(f"{work}/autoplay-speed") if l.strip()]
size = int(open(f"{work}/binary-bytes").read())

rows = [
    ("farm logic per frame, late game, headless", fig([n / 1000 for n in logic_ns], "{:.2f}") + " us", "<=5 us"),
    ("same at the game's pace, 61 a second (the caches go cold between frames)",
     fig(paced_us) + " us", "<=15 us"),
    ("same in the window (frame minus drawing), default renderer",
     fig([x["report"]["logic_us_p50"] for x in g["default"]]) + " us", "<=10 us"),
    ("same, software renderer", fig([x["report"]["logic_us_p50"] for x in g["software"]]) + " us", "<=10 us"),
    ("CPU idle in the window / bare SDL2, default renderer",
     fig(ratio("default", "cpu_percent"), "{:.2f}") + "x  (" + fig([x["cpu_percent"] for x in g["default"]]) + "% vs "
     + fig([x["cpu_percent"] for x in b["default"]]) + "%)", "<=1.5x"),
    ("same, software renderer",
     fig(ratio("software", "cpu_percent"), "{:.2f}") + "x  (" + fig([x["cpu_percent"] for x in g["software"]]) + "% vs "
     + fig([x["cpu_percent"] for x in b["software"]]) + "%)", "<=2x"),
    ("frames presented / frames run in the window (software)",
     fig([x["report"]["presents"] / max(1, x["report"]["frames"]) for x in g["software"]], "{:.2f}"), "-"),
    ("share of the window drawn again per presented frame (software)",
     fig([x["report"].get("redrawn_share_per_present") for x in g["software"]], "{:.3f}"), "-"),
    ("drawing per frame in the window p50, default / software renderer",
     fig([x["report"].get("drawing_us_p50") for x in g["default"]], "{:.0f}") + " / "
     + fig([x["report"].get("drawing_us_p50") for x in g["software"]], "{:.0f}") + " us", "-"),
    ("first farm frame after entry", fig(entry) + " ms", "<=20 ms"),
    ("start to first frame / bare SDL2 window, default renderer", fig(start_ratio("default"), "{:.2f}") + "x  ("
     + fig([x["report"].get("start_to_first_frame_ms") for x in g["default"]], "{:.0f}") + " vs "
     + fig([x["report"].get("start_to_first_frame_ms") for x in b["default"]], "{:.0f}") + " ms)", "<=1.1x"),
    ("same, software renderer", fig(start_ratio("software"), "{:.2f}") + "x  ("
     + fig([x["report"].get("start_to_first_frame_ms") for x in g["software"]], "{:.0f}") + " vs "
     + fig([x["report"].get("start_to_first_frame_ms") for x in b["software"]], "{:.0f}") + " ms)", "<=1.1x"),
    ("frame commit over 20,000 frames: p50 / p99 / longest",
     fig([c["p50_us"] for c in commits]) + " us / " + fig([c["p99_us"] for c in commits]) + " us / "
     + fig([c["max_us"] / 1000 for c in commits], "{:.2f}") + " ms", "longest <=2 ms"),
    ("late-game frame drawn offscreen, software: every frame / only when changed",
     fig(drawn_us, "{:.0f}") + " / " + fig(changed_us, "{:.0f}") + " us", "-"),
    ("same, only the changed areas into the kept frame (as the software window)",
     fig(areas_us, "{:.0f}") + " us", "-"),
    ("headless game seconds per wall second", fig(headless, "{:.0f}"), ">=5000"),
    ("autoplay game seconds per wall second (the shipped game, one rebirth)",
     fig(autoplay, "{:.0f}"), ">=5000"),
    ("peak RSS, window, software renderer", fig([x["rss_kib"] / 1024 for x in g["software"]]) + " MiB  (bare "
     + fig([x["rss_kib"] / 1024 for x in b["software"]]) + " MiB)", "<=25 MiB"),
    ("textures at their largest, software window: art / text",
     fig([x["report"].get("textures_at_most", {}).get("art_kib", 0) / 1024 for x in g["software"]])
     + " MiB (" + fig([x["report"].get("textures_at_most", {}).get("art") for x in g["software"]], "{:.0f}")
     + ") / " + fig([x["report"].get("textures_at_most", {}).get("text_kib", 0) / 1024 for x in g["software"]],
                    "{:.2f}")
     + " MiB (" + fig([x["report"].get("textures_at_most", {}).get("text") for x in g["software"]], "{:.0f}")
     + ")", "-"),
    ("peak RSS, window, default renderer", fig([x["rss_kib"] / 1024 for x in g["default"]]) + " MiB  (bare "
     + fig([x["rss_kib"] / 1024 for x in b["default"]]) + " MiB)", "-"),
    ("stripped binary", f"{size / 1e6:.2f} MB", "<=2 MB"),
]
w = max(len(r[0]) for r in rows)
v = max(len(r[1]) for r in rows)
print()
print(f"{'figure'.ljust(w)}  {'measured: median (min-max)'.ljust(v)}  goal")
for name, value, goal in rows:
    print(f"{name.ljust(w)}  {value.ljust(v)}  {goal}")
print(f"\nrenderers: game {g['default'][0]['report'].get('renderer')} / {g['software'][0]['report'].get('renderer')}, "
      f"bare {b['default'][0]['report'].get('renderer')} / {b['software'][0]['report'].get('renderer')}")
EOF
