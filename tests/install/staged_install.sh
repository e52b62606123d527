#!/usr/bin/env bash
# Installs a build into a DESTDIR and plays the installed game from there: it must find its own
# assets (also after its prefix moves, and say where it looked when they are gone), and the menu
# entry, AppStream data, icons and manual page must be what desktops and validators accept.
#   tests/install/staged_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
id=com.example.eggfarm
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$tmp/stage/usr"
for f in bin/eggfarm share/eggfarm/scenes/farm.json share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man6/eggfarm.6.gz share/doc/eggfarm/copyright; do
    [ -e "$usr/$f" ] || fail "the install lacks $f"
done
# Every icon is a PNG of the size its folder names.
for png in "$usr"/share/icons/hicolor/*x*/apps/$id.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$png")
    [ "$got" = "$size" ] || fail "$png is $got"
done
[ "$(ls -d "$usr"/share/icons/hicolor/*x* | wc -l)" -ge 6 ] || fail "too few icon sizes"

desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate-tree --no-net --pedantic "$tmp/stage" >"$tmp/as.log" || { cat "$tmp/as.log"; fail "appstreamcli"; }

# The installed game, from another folder, without a hint where its assets are: one scenario,
# then the farm's picture, which must match the build folder's to the byte (same art, same text).
play() {
    local save=$1
    shift
    (cd "$tmp" && env -u EGGFARM_ASSETS "$@" --data-dir "$tmp/$save" --time-server 127.0.0.1:9 \
        --utc 2026-12-23T10:00:00Z)
}
play save "$usr/bin/eggfarm" --headless --script "$src/tests/scenarios/farm_first_purchases.txt" \
    >"$tmp/out.json" 2>"$tmp/err.log" || { cat "$tmp/err.log"; fail "the scenario"; }
grep -q '"scene":1' "$tmp/out.json" || fail "the scenario never reached the farm"
play a "$usr/bin/eggfarm" --screenshot "$tmp/installed.png" --frames 30
play b "$build/eggfarm" --screenshot "$tmp/built.png" --frames 30
cmp -s "$tmp/installed.png" "$tmp/built.png" || fail "the installed game draws another farm"

# A moved prefix still plays; without its assets it names the folders it looked in.
mv "$usr" "$tmp/moved"
echo quit | play save "$tmp/moved/bin/eggfarm" --headless --script - || fail "the moved install"
rm -r "$tmp/moved/share/eggfarm"
if play save "$tmp/moved/bin/eggfarm" --headless --script - </dev/null 2>"$tmp/err.log"; then
    fail "the game started without its assets"
fi
grep -qF "$tmp/moved/share/eggfarm" "$tmp/err.log" || { cat "$tmp/err.log"; fail "no folder named"; }

# The manual page renders without a warning and lists every option --help lists.
man="$tmp/moved/share/man/man6/eggfarm.6.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$man" 2>"$tmp/man.err" |
    col -b >"$tmp/man.txt"
[ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "the manual page has warnings"; }
for o in $("$tmp/moved/bin/eggfarm" --help | grep -oE '^  (-h,)?--[a-z-]+' | sed 's/-h,//'); do
    grep -qE -- "(^|[ ,])$o( |$)" "$tmp/man.txt" || fail "the manual page lacks $o"
done
echo "staged install: ok"
