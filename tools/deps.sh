#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, if any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libgtest-dev libbenchmark-dev
  clang-format clang-tidy fonts-dejavu-core python3
  clang libclang-rt-dev valgrind
  desktop-file-utils appstream lintian man-db
  libcurl4-openssl-dev apache2 apache2-utils openssl
  xinetd sqlite3
  # The browser build (tools/web.sh, tools/web-deps.sh) and its tests in headless Chromium.
  emscripten dpkg-dev tcl fonttools chromium
)
# Node and npm from Debian only where the machine has none of its own.
command -v npm >/dev/null || packages+=(nodejs npm)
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
