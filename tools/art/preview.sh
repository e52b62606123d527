#!/bin/sh
# Render art files to PNG and lay them out on one contact sheet for a look.
#   tools/art/preview.sh OUT.png [NAME...]   (default: every file in assets/art)
set -eu
out=${1:?usage: preview.sh OUT.png [NAME...]}
shift
art="$(cd "$(dirname "$0")/../../assets/art" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ $# -eq 0 ]; then
  set -- $(cd "$art" && ls *.svg | sed 's/\.svg$//')
fi
for name in "$@"; do
  rsvg-convert -w 256 "$art/$name.svg" -o "$tmp/$name.png"
done
montage -label '%t' "$tmp"/*.png -background '#b8c4c8' -geometry 256x256+6+6 -tile 6x "$out"
echo "$out"
