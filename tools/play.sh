#!/usr/bin/env bash
# Installs what building and playing need, builds the game (optimised, with debug info) into
# build/ and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEGGFARM_TESTS=OFF -DEGGFARM_BENCH=OFF >/dev/null
cmake --build build
exec ./build/eggfarm "$@"
