#!/usr/bin/env bash
# Runs a scripted playthrough of the game under valgrind twice on one data folder (a new game,
# then the same save started again), on a build without sanitizers in build-valgrind/. Any memory
# error or definite leak fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-valgrind -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEGGFARM_TESTS=OFF \
  -DEGGFARM_BENCH=OFF >/dev/null
cmake --build build-valgrind -j6 --target eggfarm >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script=$tmp/playthrough.txt
cp tests/scenarios/valgrind_playthrough.txt "$script"
printf "screenshot %s\nquit\n" "$tmp/shot.png" >>"$script"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for run in 1 2; do
  if ! valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
      --show-leak-kinds=definite --track-origins=yes --log-file="$tmp/valgrind-$run.log" \
      build-valgrind/eggfarm --headless --data-dir "$tmp/data" --cloud-dir "$tmp/cloud" \
      --time-server 127.0.0.1:9 --script "$script" >/dev/null 2>"$tmp/stderr-$run.log"; then
    echo "valgrind: run $run failed"
    cat "$tmp/valgrind-$run.log" "$tmp/stderr-$run.log"
    exit 1
  fi
  [ -s "$tmp/valgrind-$run.log" ] && { cat "$tmp/valgrind-$run.log"; exit 1; }
  [ -s "$tmp/shot.png" ] || { echo "valgrind: run $run drew no screenshot"; exit 1; }
  echo "valgrind: run $run of the playthrough, no error"
done
