#!/usr/bin/env bash
# Installs what is missing, builds with address and undefined-behaviour sanitizers into
# build-test/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEGGFARM_SANITIZE=ON -DEGGFARM_BENCH=OFF >/dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure --timeout 300 -j "$(nproc)"
