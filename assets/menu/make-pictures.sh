#!/usr/bin/env bash
# Draws the menu scene's pictures with ImageMagick: the level items' backgrounds for each pack
# and for solved levels, the solved mark, the blank picture, the locked background, the back
# arrow and the sound icon. Run it from anywhere; it writes beside itself. Needs: imagemagick.
# (The star rows of the level items are the level scene's NoStar ... ThreeStars in assets/ui.)
set -euo pipefail
cd "$(dirname "$0")"

# A rounded card of 256 x 256: a vertical gradient from TOP to BOTTOM, a lighter rim, and a
# faint pattern of box outlines in the lower half so the packs read as the same family.
card() {
  local top=$1 bottom=$2 rim=$3 out=$4
  convert -size 256x256 "gradient:${top}-${bottom}" \
    \( -size 256x256 xc:none -fill none -stroke 'rgba(255,255,255,0.10)' -strokewidth 6 \
       -draw "rectangle 28,150 92,214" -draw "rectangle 100,150 164,214" -draw "rectangle 172,150 236,214" \) \
    -composite \
    \( -size 256x256 xc:black -fill white -draw "roundrectangle 2,2 253,253 34,34" \) \
    -alpha off -compose CopyOpacity -composite \
    \( -size 256x256 xc:none -fill none -stroke "$rim" -strokewidth 6 -draw "roundrectangle 5,5 250,250 31,31" \) \
    -compose Over -composite -strip "PNG32:$out"
}

card '#4caf7a' '#2e7d55' '#8fe0b4' UnLockPack1.png   # Entrance: green
card '#3fa7c4' '#23708a' '#8fd6ea' UnLockPack2.png   # Easy: teal
card '#4f7fd6' '#2f4f9a' '#9bb8f0' UnLockPack3.png   # Medium: blue
card '#8b5cc9' '#5a3590' '#c5a6ee' UnLockPack4.png   # Hard: purple
card '#d0544f' '#8f2e2b' '#f2a19d' UnLockPack5.png   # Extreme: red
card '#f2c14e' '#c98a1b' '#fff0b8' DonePack1.png     # solved: gold
card '#7b8190' '#4a4f5c' '#a9aebb' LockGrayBG.png    # locked: grey

# The solved mark: a white tick on a green disc with a dark edge.
convert -size 128x128 xc:none -fill '#2faa5f' -stroke '#1b6b3a' -strokewidth 6 -draw "circle 64,64 64,8" \
  -fill none -stroke white -strokewidth 14 -draw "stroke-linejoin round stroke-linecap round polyline 36,66 56,88 94,44" -strip PNG32:CheckMark.png

# Nothing to see: a fully transparent picture for the blank mark and the blank stars.
convert -size 8x8 xc:none -strip PNG32:Blank.png

# A back arrow, white on nothing.
convert -size 128x128 xc:none -fill white -stroke white -strokewidth 2 \
  -draw "polygon 20,64 64,22 64,46 108,46 108,82 64,82 64,106" -strip PNG32:BackArrow.png

# A loudspeaker with two sound waves, white on nothing.
convert -size 128x128 xc:none -fill white -stroke white -strokewidth 2 \
  -draw "polygon 14,48 38,48 66,22 66,106 38,80 14,80" \
  -fill none -strokewidth 8 -draw "fill none stroke-linecap round path 'M 80,46 Q 94,64 80,82'" -draw "fill none stroke-linecap round path 'M 92,30 Q 118,64 92,98'" -strip PNG32:SoundIcon.png
