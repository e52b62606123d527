#!/usr/bin/env bash
# The browser build's tests: builds it (tools/web.sh; the libraries are cached in build-web/deps),
# then in headless Chromium the page suite and the kill test (KILLS kills, default 20; the
# nightly size is 200), and in Node the headless scripts of tests/scenarios/ against the desktop
# build's dumps (build/eggfarm, brought up to date here).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
kills="${1:-20}"
jobs="${EGGFARM_JOBS:-8}"
started=$(date +%s)
tools/web.sh
if [ -z "${EGGFARM_BINARY:-}" ]; then
    # Brought up to date every time: the dumps are held against the sources of this checkout.
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" --target eggfarm
    export EGGFARM_BINARY="$root/build/eggfarm"
fi
(cd tests/web && npm ci --no-audit --no-fund --silent)
# One file after the other: Chromium beside the desktop runs would slow their cloud thread.
(cd tests/web && node --test --test-concurrency=1 page.test.cjs scenarios.test.cjs)
node tests/web/kill.cjs "$kills"
echo "web tests: $(( $(date +%s) - started )) s"
