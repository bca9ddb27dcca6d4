#!/usr/bin/env bash
# Writes assets/fonts/MaterialIconsRound.ttf: the glyphs of the Material Icons Round font that
# the views name (src/views/icon_glyphs.cpp), out of the whole font in
# assets/fonts/source/. The app registers the font before its first frame, and the whole of it
# (over 2,000 glyphs) cost that frame its reading and the process its pages. Run it after adding
# an icon to icon_glyphs.cpp; tst_icon_glyphs fails until then.
#   scripts/make-icon-font.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh fonttools >/dev/null
source=assets/fonts/source/MaterialIconsRound.ttf
target=assets/fonts/MaterialIconsRound.ttf
codepoints=$(grep -oE 'Entry\{u"[a-z_0-9]+", 0x[0-9a-fA-F]+\}' src/views/icon_glyphs.cpp |
    grep -oE '0x[0-9a-fA-F]+' | sed 's/^0x/U+/' | sort -u | paste -sd, -)
[[ -n $codepoints ]] || { echo "no glyphs found in src/views/icon_glyphs.cpp" >&2; exit 1; }
# Debian's fontTools, whatever python3 comes first on the PATH.
/usr/bin/python3 -m fontTools.subset "$source" --unicodes="$codepoints" --output-file="$target" \
    --layout-features='' --no-hinting --desubroutinize --name-IDs='*' --name-languages='*'
echo "$target: $(echo "$codepoints" | tr ',' '\n' | wc -l) glyphs, $(stat -c %s "$target") bytes"
