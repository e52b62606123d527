#!/usr/bin/env bash
# Builds the Debian package DIR/eggfarm_VERSION_ARCH.deb (DIR: build-package): a release build
# with Debian's hardening flags, installed under /usr where Debian keeps games (/usr/games/eggfarm,
# /usr/share/games/eggfarm), stripped and packed by CPack, which takes the dependencies from the
# shared libraries it links (dpkg-shlibdeps). Prints the package's path.
#   tools/package.sh [DIR]
# Install it with: apt-get install ./DIR/eggfarm_*.deb (apt-get remove eggfarm takes it away).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh >&2
dir=${1:-build-package}
jobs=${EGGFARM_JOBS:-$(nproc)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEGGFARM_TESTS=OFF -DEGGFARM_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DEGGFARM_DATA_DIR=share/games/eggfarm \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >&2
cmake --build "$dir" -j "$jobs" >&2
# What dh_strip would also drop: the compilers' version notes.
objcopy --remove-section=.comment "$dir/eggfarm"
rm -f "$dir"/eggfarm_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/eggfarm_*.deb
