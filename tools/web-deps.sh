#!/usr/bin/env bash
# The libraries of the browser build, from Debian's source packages, built with emscripten into
# DIR/deps/prefix (DIR: the first argument, default build-web). Emscripten's own ports download
# from the internet, which this build must not need. A library already in the prefix is kept, so
# only the first run (a minute or three) builds anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build-web}")"
deps="$out/deps"
prefix="$deps/prefix"
jobs="${EGGFARM_JOBS:-8}"
export NODE_PATH=/usr/share/nodejs  # emscripten's tools run on the machine's node
# Every object of a threaded program must be built for shared memory.
flags="-O2 -pthread"
mkdir -p "$deps/src" "$deps/build" "$prefix/include"
cd "$deps/src"

say() { echo "web-deps: $*"; }

# Source packages need deb-src entries; the build machine's sources are copied as such.
enable_sources() {
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    local list=/etc/apt/sources.list.d/eggfarm-deb-src.sources
    if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        say "adding deb-src sources ($list)"
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                $sudo tee "$list" >/dev/null
        else
            grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                $sudo tee /etc/apt/sources.list.d/eggfarm-deb-src.list >/dev/null
        fi
        $sudo apt-get update -qq
    fi
}

# Unpacks the newest version of a source package the mirror still serves into src/NAME.
fetch() {
    local pkg="$1" name="$2"
    [ -d "$name" ] && return 0
    enable_sources
    local tmp
    tmp="$(mktemp -d "$deps/src/.fetch-XXXX")"
    local got=""
    for v in $(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2}' | sort -urV); do
        if (cd "$tmp" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
            got="$v"
            break
        fi
    done
    [ -n "$got" ] || { say "cannot fetch the source of $pkg"; exit 1; }
    local orig
    orig="$(ls "$tmp"/*.orig.tar.* | grep -v '\.asc$' | grep -v 'orig-' | head -1)"
    mkdir "$tmp/x"
    tar -xf "$orig" -C "$tmp/x"
    mv "$tmp/x/"* "$name"
    rm -rf "$tmp"
    say "$pkg $got unpacked"
}

# A CMake project into the prefix, once.
cmake_lib() {
    local name="$1" stamp="$prefix/.$1"
    shift
    [ -f "$stamp" ] && return 0
    say "building $name"
    emcmake cmake -S "$deps/src/$name" -B "$deps/build/$name" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 ||
        { tail -30 "$deps/build/$name.log"; exit 1; }
    cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 &&
        cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 ||
        { tail -30 "$deps/build/$name.log"; exit 1; }
    touch "$stamp"
}

# zlib's own CMake file wants sources Debian's tarball leaves out; its few files build as they are.
fetch zlib zlib
if [ ! -f "$prefix/.zlib" ]; then
    say "building zlib"
    mkdir -p "$deps/build/zlib" "$prefix/lib"
    (cd "$deps/build/zlib" && rm -f ./*.o &&
        for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
            inflate inftrees trees uncompr zutil; do
            emcc $flags -DHAVE_UNISTD_H -c "$deps/src/zlib/$f.c" -o "$f.o" || exit 1
        done &&
        emar rcs "$prefix/lib/libz.a" ./*.o &&
        cp "$deps/src/zlib/zlib.h" "$deps/src/zlib/zconf.h" "$prefix/include/") ||
        { say "zlib failed"; exit 1; }
    touch "$prefix/.zlib"
fi

fetch libpng1.6 libpng
cmake_lib libpng -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

fetch freetype freetype
cmake_lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

fetch libsdl2 sdl2
cmake_lib sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON

fetch libsdl2-ttf sdl2-ttf
cmake_lib sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

fetch libsdl2-image sdl2-image
cmake_lib sdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

# SQLite's amalgamation is made from its source tree (with tclsh), then compiled as one file.
fetch sqlite3 sqlite
if [ ! -f "$prefix/.sqlite" ]; then
    say "building sqlite"
    mkdir -p "$deps/build/sqlite"
    (cd "$deps/build/sqlite" &&
        { [ -f sqlite3.c ] || { "$deps/src/sqlite/configure" >configure.log 2>&1 &&
            make -j "$jobs" sqlite3.c >make.log 2>&1; }; } &&
        emcc $flags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
            -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_MAX_MMAP_SIZE=0 \
            -c sqlite3.c -o sqlite3.o &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
        cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
        { say "sqlite failed (see $deps/build/sqlite)"; exit 1; }
    touch "$prefix/.sqlite"
fi

# The JSON and command-line libraries are headers only: the system's copies serve both builds.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/CLI "$prefix/include/CLI"
say "ready in $prefix"
