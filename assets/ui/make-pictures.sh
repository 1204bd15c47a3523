#!/usr/bin/env bash
# Draws the level scene's pictures with ImageMagick: the four star rows of the completion
# popup, the diamond, the plus-one-diamond sign and the auto-solve button in each language (its resource
# name is wording key 14 of that language). Run it from anywhere; it writes beside itself.
# Needs: imagemagick, fonts-dejavu-core (Latin and Cyrillic), fonts-wqy-microhei (Chinese,
# Japanese, Korean). The fonts are free licences (DejaVu: Bitstream Vera licence;
# WenQuanYi Micro Hei: Apache 2.0 / GPLv3 with font exception); only rendered glyphs end up
# in the pictures.
set -euo pipefail
cd "$(dirname "$0")"

LATIN=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
CJK=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
for f in "$LATIN" "$CJK"; do
  [[ -f $f ]] || { echo "make-pictures: missing font $f" >&2; exit 1; }
done

# A five-pointed star of outer radius R centred at (CX, CY), as an ImageMagick polygon.
star() {
  python3 - "$1" "$2" "$3" <<'PY'
import math, sys
cx, cy, r = map(float, sys.argv[1:4])
pts = []
for i in range(10):
    rad = r if i % 2 == 0 else r * 0.45
    a = -math.pi / 2 + i * math.pi / 5
    pts.append(f"{cx + rad * math.cos(a):.1f},{cy + rad * math.sin(a):.1f}")
print("polygon " + " ".join(pts))
PY
}

GOLD='#f5c518'
GOLD_EDGE='#b8860b'
GREY='#5a5f6b'
GREY_EDGE='#3a3e47'

# Three stars in a row, the first N lit: the middle one sits higher and larger, as on a podium.
stars_picture() {
  local lit=$1 out=$2
  local args=()
  local xs=(100 256 412) ys=(150 110 150) rs=(80 100 80)
  for i in 0 1 2; do
    local fill=$GREY edge=$GREY_EDGE
    if (( i < lit )); then fill=$GOLD; edge=$GOLD_EDGE; fi
    args+=(-fill "$fill" -stroke "$edge" -strokewidth 8 -draw "$(star "${xs[i]}" "${ys[i]}" "${rs[i]}")")
  done
  convert -size 512x256 xc:none "${args[@]}" -strip "PNG32:$out"
}

stars_picture 0 NoStar.png
stars_picture 1 OneStar.png
stars_picture 2 TwoStars.png
stars_picture 3 ThreeStars.png

# A cut diamond and "+1".
diamond='polygon 40,90 80,40 176,40 216,90 128,216'
convert -size 480x256 xc:none \
  -fill '#5ad1f0' -stroke '#1c7fa6' -strokewidth 8 -draw "$diamond" \
  -fill none -stroke '#1c7fa6' -strokewidth 4 -draw "path 'M 40,90 L 216,90 M 80,40 L 104,90 L 128,40 L 152,90 L 176,40 M 104,90 L 128,216 L 152,90'" \
  -font "$LATIN" -pointsize 120 -fill '#ffffff' -stroke '#1c7fa6' -strokewidth 6 \
  -annotate +236+170 '+1' -strip PNG32:DiamondPlusOne.png

# The diamond alone, beside the HUD's diamond counter and the prices.
convert -size 256x256 xc:none \
  -fill '#5ad1f0' -stroke '#1c7fa6' -strokewidth 8 -draw "$diamond" \
  -fill none -stroke '#1c7fa6' -strokewidth 4 -draw "path 'M 40,90 L 216,90 M 80,40 L 104,90 L 128,40 L 152,90 L 176,40 M 104,90 L 128,216 L 152,90'" \
  -strip PNG32:Diamond.png

# The auto-solve button: a rounded plate with a play-forward mark and the words in the
# picture's language, scaled to fit the plate. One picture per resource name of wording key 14.
auto_solve() {
  local name=$1 font=$2 words=$3
  convert -size 512x192 xc:none \
    -fill '#2e8b57' -stroke '#1b5e3a' -strokewidth 8 -draw 'roundrectangle 6,6 505,185 36,36' \
    -fill '#ffffff' -stroke none -draw 'polygon 40,56 40,136 96,96' -draw 'polygon 92,56 92,136 148,96' \
    \( -size 320x100 -background none -font "$font" -fill '#ffffff' -gravity center "label:$words" \) \
    -gravity west -geometry +170+0 -composite \
    -strip "PNG32:$name.png"
}

auto_solve English-Auto-Solving "$LATIN" 'AUTO SOLVE'
auto_solve French-Auto-Solving "$LATIN" 'RÉSOUDRE'
auto_solve German-Auto-Solving "$LATIN" 'LÖSEN'
auto_solve Spanish-Auto-Solving "$LATIN" 'RESOLVER'
auto_solve Portuguese-Auto-Solving "$LATIN" 'RESOLVER'
auto_solve Russian-Auto-Solving "$LATIN" 'РЕШИТЬ'
auto_solve Japanese-Auto-Solving "$CJK" '自動で解く'
auto_solve Korean-Auto-Solving "$CJK" '자동 풀기'
auto_solve ChineseCN-Auto-Solving "$CJK" '自动解题'
auto_solve Chinese-Auto-Solving "$CJK" '自動解題'
