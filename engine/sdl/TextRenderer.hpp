/** @file Text labels rendered with SDL2_ttf into textures, cached by text, size and wrap width. */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sdl/GlTexture.hpp"

typedef struct _TTF_Font TTF_Font;

namespace quillon::engine {

/**
 * One font covers every script the game writes (Latin, Cyrillic, Japanese, Korean and both
 * Chinese scripts), because SDL2_ttf has no fallback between fonts. Textures hold white text
 * with its coverage in alpha; the UI shader colours them.
 */
class TextRenderer {
 public:
  TextRenderer() = default;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  /**
   * Opens the font file; false with `error` when it is missing or unreadable. `symbolsPath`
   * (may be empty) is a second font for labels the first cannot write, such as icon glyphs.
   */
  bool init(const std::string& fontPath, const std::string& symbolsPath, std::string& error);
  /** Decodes UTF-8 into code points; a broken sequence reads as U+FFFD. */
  [[nodiscard]] static std::vector<char32_t> codePoints(const std::string& text);
  [[nodiscard]] bool ready() const { return !fontPath_.empty(); }

  /**
   * The texture of `text` at `pixelSize`; wrapped at `wrapWidth` pixels when it is greater
   * than 0 (lines centred or left as `centred` says). Null for empty text.
   */
  const GlTexture* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool centred);
  /** True when one of the fonts has a glyph for every character of `text`. */
  [[nodiscard]] bool covers(const std::string& text);
  /** Width in pixels of `text` on one line. */
  int measure(const std::string& text, int pixelSize, bool bold);
  /** Drops textures not used since the last call (labels that changed or went away). */
  void collect();

 private:
  TTF_Font* font(int pixelSize, bool bold, bool symbols);
  /** The font to write `text` with: the main one unless only the symbols font has its glyphs. */
  bool useSymbols(const std::string& text);
  std::string fontPath_, symbolsPath_;
  std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
  std::map<std::string, bool> symbolsFor_;
  struct Entry {
    GlTexture texture;
    bool used = true;
  };
  std::map<std::tuple<std::string, int, bool, int, bool>, Entry> cache_;
};

}  // namespace quillon::engine
