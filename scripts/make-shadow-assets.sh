#!/usr/bin/env bash
# Draws the soft shadows that views lay under raised shapes as nine-patch images (BorderImage):
# a rounded square blurred once here, so the app pays for a small texture and no shader.
# The images are committed; run this again only to change their look. Needs ImageMagick.
#   scripts/make-shadow-assets.sh
# Each image is 66 px square: a 16 px blur margin, then a corner of radius 16, then a 2 px
# stretchable middle; views draw it with border 32 and 16 px outside the shape it lies under.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/shadow
mkdir -p "$out"
# The canvas is the colour itself, fully transparent, so the blurred rim keeps the colour.
shadow() { # name colour
    convert -size 66x66 xc:"$2" -alpha set -channel A -evaluate set 0 +channel -fill "$2" -draw "roundrectangle 16,16 49,49 16,16" \
        -channel A -blur 0x6 +channel -strip -define png:exclude-chunks=date,time "$out/$1.png"
}
shadow soft_shadow black
# The glow under a chosen button, in each theme's primary colour.
shadow glow_light '#006400'
shadow glow_dark '#FFD700'
