/** @file SDL2_ttf text into textures. */
#include "engine/sdl/TextRenderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.hpp"

namespace quillon::engine {

// Turns UTF-8 text into white textures with SDL2_ttf, keeping fonts and textures in caches. A text
// is drawn wholly in one font, the main or the symbols one, as useSymbols decides, and measuring
// goes by the same choice. A texture stays cached while get keeps asking for it between runs of
// collect. Fonts stay open until the renderer is destroyed.
TextRenderer::~TextRenderer() {
  for (auto& [k, e] : cache_) GlTexture::release(e.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  // init sets fontPath_ only on success, so this pairs with its TTF_Init. The fonts are closed
  // first, while the library is still up.
  if (!fontPath_.empty()) TTF_Quit();
}

std::vector<char32_t> TextRenderer::codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte such as 0xA9 matches nothing and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for two bytes the mask is 0x1F, so 0xC3 gives 3, and a
    // following 0xA9 makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // A broken sequence moves on by one byte only, so a good character right after the bad lead is
    // still read.
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

bool TextRenderer::useSymbols(const std::string& text) {
  if (symbolsPath_.empty()) return false;
  auto it = symbolsFor_.find(text);
  if (it != symbolsFor_.end()) return it->second;
  TTF_Font* mainFont = font(24, false, false);
  TTF_Font* symbolFont = font(24, false, true);
  bool mainLacks = false, symbolsHave = symbolFont != nullptr;
  for (char32_t cp : codePoints(text)) {
    if (cp == ' ') continue;
    if (mainFont && !TTF_GlyphIsProvided32(mainFont, cp)) mainLacks = true;
    if (symbolFont && !TTF_GlyphIsProvided32(symbolFont, cp)) symbolsHave = false;
  }
  // The symbols font must have every glyph but spaces; a text that needs both fonts stays with the
  // main one.
  bool use = mainLacks && symbolsHave;
  symbolsFor_[text] = use;
  return use;
}

bool TextRenderer::covers(const std::string& text) {
  if (!ready()) return false;
  TTF_Font* f = font(24, false, useSymbols(text));
  if (!f) return false;
  for (char32_t cp : codePoints(text))
    if (cp != ' ' && cp != '\n' && !TTF_GlyphIsProvided32(f, cp)) return false;
  return true;
}

bool TextRenderer::init(const std::string& fontPath, const std::string& symbolsPath, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("SDL2_ttf: ") + TTF_GetError();
    return false;
  }
  TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 24);
  if (!probe) {
    error = "cannot open font " + fontPath + ": " + TTF_GetError();
    TTF_Quit();
    return false;
  }
  fontPath_ = fontPath;
  // The probe is kept as the plain 24-pixel font that useSymbols and covers ask for.
  fonts_[{24, false, false}] = probe;
  symbolsPath_ = symbolsPath;
  return true;
}

TTF_Font* TextRenderer::font(int pixelSize, bool bold, bool symbols) {
  // Clamped before the key is made, so sizes 2 and 4 share one font.
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_tuple(pixelSize, bold, symbols);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((symbols ? symbolsPath_ : fontPath_).c_str(), pixelSize);
  if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A null is stored too, so a font that failed to open is not tried again.
  fonts_[key] = f;
  return f;
}

int TextRenderer::measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* f = ready() ? font(pixelSize, bold, useSymbols(text)) : nullptr;
  int w = 0, h = 0;
  if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

const GlTexture* TextRenderer::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool centred) {
  if (text.empty() || !ready()) return nullptr;
  auto key = std::make_tuple(text, pixelSize, bold, wrapWidth, centred);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.used = true;
    return it->second.texture.valid() ? &it->second.texture : nullptr;
  }
  Entry e;
  if (TTF_Font* f = font(pixelSize, bold, useSymbols(text))) {
    SDL_Color white{255, 255, 255, 255};
    // Alignment is a state of the shared font, so it is set before each drawing.
    TTF_SetFontWrappedAlign(f, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        RgbaImage img;
        img.width = rgba->w;
        img.height = rgba->h;
        img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
        SDL_LockSurface(rgba);
        // Copied row by row, as the surface's pitch may exceed width * 4 while the image is
        // packed.
        for (int y = 0; y < rgba->h; ++y)
          std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                      static_cast<size_t>(img.width) * 4, img.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4));
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        e.texture = GlTexture::upload(img);
      }
    } else {
      Log::Error(std::string("Text could not be drawn: ") + TTF_GetError());
    }
  }
  // Stored even when drawing failed: later calls get null without drawing or logging again until
  // collect drops the entry.
  it = cache_.emplace(key, e).first;
  return it->second.texture.valid() ? &it->second.texture : nullptr;
}

void TextRenderer::collect() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // Not asked for since the last run, so it goes, and a pointer get returned for it dies here.
    // The others lose their mark and must earn it again.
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
