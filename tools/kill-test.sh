#!/usr/bin/env bash
# Kills the headless game N times (default 1000) at random moments of a scripted session,
# restarting it on the same data, and checks after every kill with the sqlite3 program that the
# save is intact and holds exactly the last committed frame. Then kills M times (default 200)
# each of the moments that switch games (the launch to the moon, the rebirth's cover, an import),
# from a copy of the moment's eve, and checks that the save holds the whole old game or the whole
# new one. Set EGGFARM_KILL_SEED to repeat a run's moments.
#   tools/kill-test.sh [N] [M]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEGGFARM_BENCH=OFF >/dev/null
cmake --build build -j"${EGGFARM_JOBS:-6}" >/dev/null
EGGFARM_KILLS=${1:-1000} EGGFARM_SWITCH_KILLS=${2:-200} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  build/eggfarm_tests --gtest_filter='KillTest.*'
