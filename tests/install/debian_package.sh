#!/usr/bin/env bash
# Checks the Debian package tools/package.sh makes: it holds the game, its assets and the desktop
# files in Debian's places and nothing else, depends on the libraries and the font the game
# uses, and lintian finds nothing but the tags accepted below.
#   tests/install/debian_package.sh build-package/eggfarm_VERSION_ARCH.deb
set -euo pipefail
deb=$1
id=com.example.eggfarm
fail() { echo "FAIL: $*" >&2; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in usr/games/eggfarm usr/share/games/eggfarm/scenes/farm.json \
    usr/share/games/eggfarm/balance/farm.json usr/share/games/eggfarm/art/app_icon.svg \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/man/man6/eggfarm.6.gz usr/share/doc/eggfarm/copyright \
    usr/share/doc/eggfarm/changelog.gz; do
    grep -qx "./$f" <<<"$files" || fail "the package lacks /$f"
done
places='^\./usr/(share/)?$|^\./usr/(games|share/(games|applications|metainfo|icons|man|doc))(/|$)'
stray=$(grep -vE "$places" <<<"$files" || true)
[ -z "$stray" ] || fail "the package holds files outside the game's places:"$'\n'"$stray"
# Maintainer scripts could reach the player's save; the package has none.
scripts=$(dpkg-deb -I "$deb" | grep -oE '\b(pre|post)(inst|rm)\b' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for d in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libstdc++6 libcurl4 fonts-dejavu-core; do
    grep -qxF "$d" <<<"$names" || fail "Depends lacks $d: $depends"
done

# Errors, warnings and notes of lintian fail the check unless accepted here with a reason; its
# pedantic remarks are shown.
# - spelling-error-in-binary on the game's binary: the optimised build writes short strings as
#   8-byte immediates, so the check reads cut pieces ("complet" of "complete") and the game's own
#   fixed texts (the ad routine "nott") as words; which pieces it sees moves with every change.
accepted=("spelling-error-in-binary .* \\[usr/games/eggfarm\\]")
tags=$(lintian --display-info --pedantic --tag-display-limit 0 "$deb" 2>/dev/null |
    grep -E '^[EWIP]: ' || true)
for a in "${accepted[@]}"; do tags=$(grep -vE -- " $a" <<<"$tags" || true); done
grep -E '^P: ' <<<"$tags" || true
! grep -qE '^[EWI]: ' <<<"$tags" || fail "lintian:"$'\n'"$tags"
echo "debian package: ok ($(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"
