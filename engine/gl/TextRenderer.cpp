/** @file Text into textures through stb_truetype: layout, wrapping and rasterising. */
#include "engine/gl/TextRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace quillon::engine {

// `info` keeps a pointer into `bytes`, so the two must live and die together: resizing `bytes`
// after `openFont`, or copying a Font and dropping the source, would leave stb_truetype reading
// freed memory.
struct TextRenderer::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;

  // Glyph index 0 is the font's "missing" glyph, so a non-zero index means the font can write the
  // character.
  [[nodiscard]] bool has(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
  [[nodiscard]] float scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  }
};

namespace {

// Sizes outside this range are either unreadable or would allocate huge label textures.
int clampSize(int pixelSize) { return std::clamp(pixelSize, 4, 400); }

// Bold is the regular outline widened by a 24th of the size (at least a pixel), which is how
// strong a synthetic bold reads at the sizes the HUD uses.
int boldExtra(int pixelSize, bool bold) {
  // For example, 48 pixels gives 2 and 36 gives 2 (1.5 rounded up), while 10 would round to 0 and
  // is raised to 1.
  return bold ? std::max(1, static_cast<int>(std::lround(pixelSize / 24.0))) : 0;
}

// Newlines are not breaks here: `layout` splits paragraphs at them before any wrapping is done.
bool isBreak(char32_t cp) { return cp == ' ' || cp == '\t'; }

std::unique_ptr<TextRenderer::Font> openFont(const std::string& path, std::string& error) {
  const std::optional<std::string> file = Resources::ReadFile(path);
  if (!file) {
    error = "cannot open font " + path;
    return nullptr;
  }
  auto font = std::make_unique<TextRenderer::Font>();
  font->bytes.assign(file->begin(), file->end());
  // The length test comes first because stb_truetype is handed a bare pointer and cannot tell
  // where the data ends; 12 bytes is the size of a TrueType header. Too short a file gets -1, the
  // same answer as an unknown format.
  const int offset = font->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
    error = "cannot open font " + path + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
  return font;
}

/** Pixel metrics of one font at one size: integer advances, as a hinted font lays them out. */
struct Metrics {
  const TextRenderer::Font& font;
  float scale;
  int extra;

  // Pixels the pen moves for `cp`, with the kerning against `previous` (0 at the start of a line,
  // meaning none). Both parts are rounded on their own, and `rasterise` rounds its kerning the
  // same way, so drawn lines end where `width` said they would.
  [[nodiscard]] int advance(char32_t cp, char32_t previous) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font.info, static_cast<int>(cp), &adv, &lsb);
    int kern =
        previous ? stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(previous), static_cast<int>(cp)) : 0;
    return static_cast<int>(std::lround(static_cast<float>(adv) * scale)) +
           static_cast<int>(std::lround(static_cast<float>(kern) * scale)) + extra;
  }
  [[nodiscard]] int width(const char32_t* begin, const char32_t* end) const {
    while (end > begin && isBreak(end[-1])) --end;  // trailing spaces take no room
    int w = 0;
    char32_t previous = 0;
    for (const char32_t* p = begin; p < end; ++p) {
      w += advance(*p, previous);
      previous = *p;
    }
    return w;
  }
};

}  // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() { releaseTextures(); }

void TextRenderer::releaseTextures() {
  for (auto& [k, e] : cache_) GlTexture::release(e.texture);
  cache_.clear();
}

bool TextRenderer::ready() const { return main_ != nullptr; }

std::vector<char32_t> TextRenderer::codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits, then appends six from each continuation byte. For C3 A9,
    // 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives U+00E9.
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a broken sequence only one byte is skipped, so a good character right behind it
    // survives: C3 41 reads as U+FFFD and then 'A'.
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

bool TextRenderer::init(const std::string& fontPath, const std::string& symbolsPath, std::string& error) {
  main_ = openFont(fontPath, error);
  if (!main_) return false;
  // The symbols font is optional: its error goes to the log and not to the caller's `error`, and
  // `init` still succeeds with the main font alone.
  std::string symbolsError;
  if (!symbolsPath.empty() && !(symbols_ = openFont(symbolsPath, symbolsError)))
    Log::Error(symbolsError + "; icon labels fall back to the main font.");
  return true;
}

// The choice is remembered per text, since `get`'s callers may ask for the same label every frame
// and testing each character means glyph lookups in two fonts.
const TextRenderer::Font* TextRenderer::fontFor(const std::string& text) {
  if (!main_) return nullptr;
  if (!symbols_) return main_.get();
  auto it = symbolsFor_.find(text);
  if (it == symbolsFor_.end()) {
    // The symbols font wins only if the main font lacks something and the symbols font has
    // everything. When neither can write the whole label the main font is used, and its missing
    // characters show as that font's glyph 0.
    bool mainLacks = false, symbolsHave = true;
    for (char32_t cp : codePoints(text)) {
      if (cp == ' ' || cp == '\n') continue;
      if (!main_->has(cp)) mainLacks = true;
      if (!symbols_->has(cp)) symbolsHave = false;
    }
    it = symbolsFor_.emplace(text, mainLacks && symbolsHave).first;
  }
  return it->second ? symbols_.get() : main_.get();
}

// Testing the chosen font alone is enough: `fontFor` picks the symbols font just when it has every
// glyph, and otherwise the main font's answer decides. Without a loaded main font the result is
// false.
bool TextRenderer::covers(const std::string& text) {
  const Font* f = fontFor(text);
  if (!f) return false;
  for (char32_t cp : codePoints(text))
    if (cp != ' ' && cp != '\n' && !f->has(cp)) return false;
  return true;
}

// Splits at newlines, then wraps each paragraph if `wrapWidth` is above 0. An empty paragraph
// still yields an empty line, so blank lines keep their height and the result holds at least one
// line.
std::vector<TextRenderer::Line> TextRenderer::layout(const Font& font, const std::vector<char32_t>& text, int pixelSize,
                                                     bool bold, int wrapWidth) const {
  const Metrics m{font, font.scale(pixelSize), boldExtra(pixelSize, bold)};
  std::vector<Line> lines;
  auto emit = [&](const char32_t* b, const char32_t* e) {
    while (e > b && isBreak(e[-1])) --e;
    lines.push_back(Line{std::vector<char32_t>(b, e), m.width(b, e)});
  };
  const char32_t* p = text.data();
  const char32_t* const end = p + text.size();
  for (;;) {
    const char32_t* paragraphEnd = std::find(p, end, U'\n');
    const char32_t* lineStart = p;
    // Greedy wrapping: break at the last space that keeps the line within the width; a word
    // longer than the whole width is broken between its characters (CJK has no spaces).
    while (wrapWidth > 0 && m.width(lineStart, paragraphEnd) > wrapWidth) {
      // Starting one character in guarantees that each pass consumes something, even when a single
      // glyph is wider than the limit; otherwise the loop would not end.
      const char32_t* fit = lineStart + 1;
      while (fit < paragraphEnd && m.width(lineStart, fit + 1) <= wrapWidth) ++fit;
      const char32_t* cut = fit;
      // Walks back from the first character that did not fit. With 10-pixel characters and a limit
      // of 30, "aa bb" stops at the first 'b', the space before it becomes the cut, and the lines
      // are "aa" and "bb".
      for (const char32_t* s = fit; s > lineStart; --s)
        if (isBreak(*s)) {
          cut = s;
          break;
        }
      emit(lineStart, cut);
      lineStart = cut;
      while (lineStart < paragraphEnd && isBreak(*lineStart)) ++lineStart;
    }
    emit(lineStart, paragraphEnd);
    if (paragraphEnd == end) break;
    p = paragraphEnd + 1;
  }
  return lines;
}

// Passes a wrap width of 0, so only newlines split the text, and clamps the size as `rasterise`
// does so both agree. Empty text or no font gives 0.
int TextRenderer::measure(const std::string& text, int pixelSize, bool bold) {
  const Font* f = text.empty() ? nullptr : fontFor(text);
  if (!f) return 0;
  int widest = 0;
  for (const Line& line : layout(*f, codePoints(text), clampSize(pixelSize), bold, 0))
    widest = std::max(widest, line.width);
  return widest;
}

// Lays the text out, sizes the image from the lines, stamps each glyph into a one-byte coverage
// buffer and finally expands that to RGBA. Empty text or no loaded font gives a default image.
RgbaImage TextRenderer::rasterise(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool centred) {
  RgbaImage img;
  const Font* f = text.empty() ? nullptr : fontFor(text);
  if (!f) return img;
  pixelSize = clampSize(pixelSize);
  const Metrics m{*f, f->scale(pixelSize), boldExtra(pixelSize, bold)};
  const std::vector<Line> lines = layout(*f, codePoints(text), pixelSize, bold, wrapWidth);
  // `descent` is negative in stb_truetype, so subtracting it adds the part below the baseline.
  // With ascent 960, descent -320, gap 64 and scale 1/32 these are 30, 40 and 42, and three lines
  // take 2 * 42 + 40 = 124 pixels: the gap lies between lines, not after the last.
  const int ascent = static_cast<int>(std::ceil(static_cast<float>(f->ascent) * m.scale));
  const int height = static_cast<int>(std::ceil(static_cast<float>(f->ascent - f->descent) * m.scale));
  const int lineSkip = static_cast<int>(std::ceil(static_cast<float>(f->ascent - f->descent + f->lineGap) * m.scale));
  // Starts at 1 so that text made only of spaces still gives an image with a non-zero size.
  int widest = 1;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  img.width = widest;
  img.height = std::max(1, static_cast<int>(lines.size() - 1) * lineSkip + height);
  std::vector<std::uint8_t> coverage(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  std::vector<unsigned char> glyph;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int pen = centred ? (widest - line.width) / 2 : 0;
    const int baseline = static_cast<int>(i) * lineSkip + ascent;
    char32_t previous = 0;
    for (char32_t cp : line.text) {
      const int advance = m.advance(cp, previous);
      // `advance` already contains this kerning, but the glyph itself must be shifted by it too,
      // before the pen moves on.
      const int kern =
          previous ? static_cast<int>(std::lround(static_cast<float>(stbtt_GetCodepointKernAdvance(
                                                      &f->info, static_cast<int>(previous), static_cast<int>(cp))) *
                                                  m.scale))
                   : 0;
      previous = cp;
      const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The box is relative to the pen and the baseline with y growing downwards, so `y0` is
      // usually negative. It can reach past the image, whose width comes from advances, hence the
      // bounds checks below. A space has an empty box and only moves the pen.
      stbtt_GetGlyphBitmapBox(&f->info, index, m.scale, m.scale, &x0, &y0, &x1, &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
        stbtt_MakeGlyphBitmap(&f->info, glyph.data(), gw, gh, gw, m.scale, m.scale, index);
        // Bold: the glyph stamped again a pixel at a time to the right, keeping the strongest.
        for (int shift = 0; shift <= m.extra; ++shift)
          for (int gy = 0; gy < gh; ++gy) {
            const int y = baseline + y0 + gy;
            if (y < 0 || y >= img.height) continue;
            for (int gx = 0; gx < gw; ++gx) {
              const int x = pen + kern + x0 + gx + shift;
              if (x < 0 || x >= img.width) continue;
              auto& c = coverage[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
              // Taking the maximum keeps overlapping stamps and neighbouring glyphs from
              // overflowing the byte or erasing each other's soft edges.
              c = std::max(c, glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)]);
            }
          }
      }
      pen += advance;
    }
  }
  img.pixels.resize(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) img.pixels[i * 4 + 3] = coverage[i];
  return img;
}

// The pointer refers to an entry inside `cache_`. Adding other labels does not move it, but
// `collect` and `releaseTextures` can end its life, so callers should not keep it across those.
const GlTexture* TextRenderer::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool centred) {
  if (text.empty() || !ready()) return nullptr;
  auto key = std::make_tuple(text, pixelSize, bold, wrapWidth, centred);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    // An upload that gives no valid texture is cached as well, so a failing label is not
    // rasterised again on each call; callers get null for it.
    Entry e;
    e.texture = GlTexture::upload(rasterise(text, pixelSize, bold, wrapWidth, centred));
    it = cache_.emplace(key, e).first;
  }
  it->second.used = true;
  return it->second.texture.valid() ? &it->second.texture : nullptr;
}

// Mark and sweep: an entry asked for since the previous call loses its mark and stays, and one
// still unmarked is deleted. A label requested once therefore survives the first call and goes at
// the second.
void TextRenderer::collect() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      GlTexture::release(it->second.texture);
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace quillon::engine
