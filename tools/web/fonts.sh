#!/usr/bin/env bash
# The browser build packages its two fonts cut down to the letters the game can show (Latin with
# Turkish, punctuation and a few symbols): about 240 KB instead of 1.4 MB. Without
# pyftsubset (Debian's fonttools) the whole fonts go in. Writes into DIR.
set -euo pipefail
dir="$1"
mkdir -p "$dir"
command -v pyftsubset >/dev/null || { echo "web: no pyftsubset, the fonts go in whole"; exit 0; }
# Printable ASCII, Latin-1, Latin Extended-A (Turkish), general punctuation, currency, arrows,
# geometric shapes and miscellaneous symbols.
unicodes="U+0020-007E,U+00A0-017F,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+25A0-25FF,U+2600-26FF"
for font in DejaVuSans DejaVuSans-Bold; do
    src="/usr/share/fonts/truetype/dejavu/$font.ttf"
    [ "$dir/$font.ttf" -nt "$src" ] && continue
    pyftsubset "$src" --unicodes="$unicodes" --layout-features='*' --output-file="$dir/$font.ttf"
done
