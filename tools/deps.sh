#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any is missing:
#   tools/deps.sh play   what building and playing needs
#   tools/deps.sh web    that and what the browser build and its tests need (tools/web.sh)
#   tools/deps.sh        all of it: the tests, the checks, the package and the browser build
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libcurl4-openssl-dev fonts-dejavu-core
)
if [ "${1:-}" != play ] && [ "${1:-}" != web ]; then
  packages+=(
    libgtest-dev libbenchmark-dev clang-format clang-tidy python3
    clang libclang-rt-dev valgrind
    dpkg-dev desktop-file-utils appstream lintian man-db
    apache2 apache2-utils openssl xinetd sqlite3
  )
fi
# The browser build (tools/web.sh, tools/web-deps.sh) and its tests in headless Chromium.
if [ "${1:-}" != play ]; then
  packages+=(emscripten dpkg-dev tcl fonttools chromium)
  # Node and npm from Debian only where the machine has none of its own.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
