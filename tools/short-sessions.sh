#!/usr/bin/env bash
# Two devices take turns on one cloud folder in N short sessions (default 200) under CPU load,
# each quitting at a random moment after it turned the auto-save on, and checks after every one
# that the cloud holds the newest egg count saved. Set EGGFARM_SESSION_SEED to repeat a run.
#   tools/short-sessions.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEGGFARM_BENCH=OFF >/dev/null
cmake --build build -j "${EGGFARM_JOBS:-6}" >/dev/null
EGGFARM_SESSIONS=${1:-200} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  build/eggfarm_tests --gtest_filter='ShortSessions.*'
