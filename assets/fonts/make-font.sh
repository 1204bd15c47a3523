#!/usr/bin/env bash
# Makes assets/fonts/QuillonSans.ttf: the glyphs the game writes, cut from WenQuanYi Micro Hei.
#
# The renderer writes a label with one font, so one font must cover Latin, Cyrillic, Japanese,
# Korean and both Chinese scripts; WenQuanYi Micro Hei does (Debian: fonts-wqy-microhei,
# Apache License 2.0, see LICENSE-WenQuanYi.txt here). The whole font is 5 MB; the game needs
# a few hundred glyphs: every character in the texts of the source tree (the wording table,
# scene captions), plus printable ASCII, Latin-1, Latin Extended-A, Cyrillic and common
# punctuation so numbers, names and new captions render too. Run again after adding texts.
# WenQuanYi lacks a few UI symbols (the gear, the menu bars), so QuillonSymbols.ttf holds the
# arrows, shapes, symbols and dingbats of DejaVu Sans (Debian: fonts-dejavu-core, free licence,
# see LICENSE-DejaVu.txt here); the renderer uses it for a label that the first font cannot write.
# Needs: fonts-wqy-microhei, fonts-dejavu-core and fonttools (pyftsubset), only when remaking the files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
src=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
command -v pyftsubset >/dev/null || { echo "make-font.sh: pyftsubset (Debian: fonttools) is needed" >&2; exit 1; }
[ -f "$src" ] || { echo "make-font.sh: $src (Debian: fonts-wqy-microhei) is needed" >&2; exit 1; }
chars="$(mktemp)"
trap 'rm -f "$chars"' EXIT
python3 - "$root" > "$chars" <<'PY'
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
seen = set()
for folder in ("settings", "scenes", "screens", "game", "progress", "ads", "extras", "tools"):
    for path in (root / folder).rglob("*.[ch]pp"):
        text = path.read_text(encoding="utf-8", errors="ignore")
        seen.update(c for c in text if ord(c) > 0x7E)
        # Characters written as escapes ("\u2699") count too.
        seen.update(chr(int(m, 16)) for m in re.findall(r"\\u([0-9a-fA-F]{4})", text))
ranges = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2190, 0x2193), (0x3000, 0x3003),
          (0xFF01, 0xFF1F), (0x2605, 0x2606), (0x25B2, 0x25BC), (0x25C0, 0x25C0), (0x2713, 0x2714)]
for a, b in ranges:
    seen.update(chr(c) for c in range(a, b + 1))
print("".join(sorted(seen)))
PY
pyftsubset "$src" --font-number=0 --text-file="$chars" --output-file="$here/QuillonSans.ttf" \
  --layout-features='*' --no-hinting --desubroutinize --name-IDs='*' --name-legacy
pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --output-file="$here/QuillonSymbols.ttf" \
  --unicodes='U+2190-21FF,U+2300-23FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF' --no-hinting --name-IDs='*'
echo "wrote $here/QuillonSans.ttf ($(wc -c < "$here/QuillonSans.ttf") bytes, $(wc -m < "$chars") characters)"
