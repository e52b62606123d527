#!/usr/bin/env bash
# The browser build: `tools/web.sh` builds build-web/ (index.html, eggfarm.js and its worker,
# eggfarm.wasm, eggfarm.data); `tools/web.sh serve [PORT]` serves it on 127.0.0.1 (default port
# 8420) with the headers it needs and prints the address.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${EGGFARM_WEB_DIR:-$root/build-web}"
jobs="${EGGFARM_JOBS:-8}"
export NODE_PATH=/usr/share/nodejs  # emscripten's own tools run on the machine's node

if [ "${1:-}" = "serve" ]; then
    [ -f "$out/eggfarm.wasm" ] || { echo "web: no build in $out; run tools/web.sh first" >&2; exit 1; }
    exec node "$root/tools/web/serve.cjs" "$out" "${2:-8420}"
fi
[ $# -eq 0 ] || { echo "usage: tools/web.sh [serve [PORT]]" >&2; exit 2; }

"$root/tools/deps.sh" web
"$root/tools/web-deps.sh" "$out"
"$root/tools/web/fonts.sh" "$out/cmake/fonts"
emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEGGFARM_WERROR=ON \
    -DEGGFARM_WEB_PREFIX="$out/deps/prefix" >/dev/null
cmake --build "$out/cmake" -j "$jobs"
for f in index.html eggfarm.js eggfarm.worker.js eggfarm.wasm eggfarm.data; do
    cp "$out/cmake/$f" "$out/$f"
done
echo "web: built $out (tools/web.sh serve to play)"
