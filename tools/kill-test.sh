#!/usr/bin/env bash
# Kills the headless game N times (default 1000) at random moments of a scripted session,
# restarting it on the same data, and checks after every kill that the save is intact and holds
# exactly the last committed frame. Set EGGFARM_KILL_SEED to repeat a run's moments.
#   tools/kill-test.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEGGFARM_BENCH=OFF >/dev/null
cmake --build build -j6 >/dev/null
EGGFARM_KILLS=${1:-1000} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  build/eggfarm_tests --gtest_filter='KillTest.*'
