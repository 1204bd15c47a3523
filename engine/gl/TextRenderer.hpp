/** @file Text labels rasterised with stb_truetype into textures, cached by text, size and wrap width. */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gl/GlTexture.hpp"
#include "engine/gl/RgbaImage.hpp"

namespace quillon::engine {

/**
 * The main font covers every script the game writes (Latin, Cyrillic, Japanese, Korean and
 * both Chinese scripts); a label it cannot write falls to the symbols font as a whole, so
 * one label never mixes two fonts' metrics. Textures hold white text with its coverage in
 * alpha; the UI shader colours them. The same rasteriser runs on the desktop and in the
 * browser, so a label has the same size on both.
 */
class TextRenderer {
 public:
  TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  /**
   * Reads the font file; false with `error` when it is missing or not a font. `symbolsPath`
   * (may be empty) is a second font for labels the first cannot write, such as icon glyphs.
   */
  bool init(const std::string& fontPath, const std::string& symbolsPath, std::string& error);
  /** Decodes UTF-8 into code points; a broken sequence reads as U+FFFD. */
  [[nodiscard]] static std::vector<char32_t> codePoints(const std::string& text);
  [[nodiscard]] bool ready() const;

  /**
   * The texture of `text` at `pixelSize`; wrapped at `wrapWidth` pixels when it is greater
   * than 0 (lines centred or left as `centred` says). Null for empty text.
   */
  const GlTexture* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool centred);
  /** The same label as pixels, without a texture: what `get` uploads. */
  [[nodiscard]] RgbaImage rasterise(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool centred);
  /** True when one of the fonts has a glyph for every character of `text`. */
  [[nodiscard]] bool covers(const std::string& text);
  /** Width in pixels of `text`: its widest line. */
  int measure(const std::string& text, int pixelSize, bool bold);
  /** Drops textures not used since the last call (labels that changed or went away). */
  void collect();
  /** Deletes every label's texture (the fonts stay): each is rasterised again when next asked for. */
  void releaseTextures();

  /** One font file in memory and its vertical metrics (defined where it is used). */
  struct Font;

 private:
  struct Line {
    std::vector<char32_t> text;
    int width = 0;
  };
  /** The font to write `text` with: the main one unless only the symbols font has its glyphs. */
  const Font* fontFor(const std::string& text);
  [[nodiscard]] std::vector<Line> layout(const Font& font, const std::vector<char32_t>& text, int pixelSize, bool bold,
                                         int wrapWidth) const;
  std::unique_ptr<Font> main_, symbols_;
  std::map<std::string, bool> symbolsFor_;
  struct Entry {
    GlTexture texture;
    bool used = true;
  };
  std::map<std::tuple<std::string, int, bool, int, bool>, Entry> cache_;
};

}  // namespace quillon::engine
