/** @file The frame: 3D pass, UI pass, read-back. */
#include "engine/gl/GlRenderer.hpp"

#include <algorithm>

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine {

bool GlRenderer::init(bool es, std::string& error) {
  if (!scene_.init(es, error) || !ui_.init(es, error)) return false;
  auto font = Resources::FindFile("fonts/QuillonSans", ".ttf");
  std::string fontError;
  if (!font)
    Log::Error("Font fonts/QuillonSans.ttf not found under the assets folder; texts are not drawn.");
  else if (auto symbols = Resources::FindFile("fonts/QuillonSymbols", ".ttf");
           !text_.init(font->string(), symbols ? symbols->string() : std::string(), fontError))
    Log::Error(fontError + "; texts are not drawn.");
  return true;
}

FrameStats GlRenderer::draw(World& world, int width, int height) {
  FrameStats stats;
  stats.scene = scene_.draw(world, width, height, pictures_);
  stats.ui = ui_.draw(world, width, height, pictures_, text_);
  // Label textures of texts that changed are dropped now and then, not every frame, so a
  // counter that ticks does not churn the cache.
  if (++frames_ % 120 == 0) text_.collect();
  last_ = stats;
  return stats;
}

RgbaImage GlRenderer::readPixels(int width, int height) const {
  RgbaImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::Finish();
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // OpenGL reads rows from the bottom; pictures store them from the top.
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(img.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
                     img.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                     img.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

RgbaImage GlRenderer::renderToImage(World& world, int width, int height, int supersample) {
  RgbaImage out;
  if (width <= 0 || height <= 0) return out;
  supersample = std::clamp(supersample, 1, 4);
  int w = width * supersample, h = height * supersample;
  GLuint fbo = 0, color = 0, depth = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  auto attach = [w, h](GLuint& tex, GLenum attachment, GLint internal, GLenum format, GLenum type) {
    gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, tex, 0);
  };
  attach(color, GL_COLOR_ATTACHMENT0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  attach(depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // The UI is laid out for the picture's own size, not the enlarged one: its canvas scale
    // reads the screen size, so that is set to the enlarged size only while drawing.
    int sw = Input::screenWidth(), sh = Input::screenHeight();
    Input::setScreenSize(w, h);
    draw(world, w, h);
    RgbaImage big = readPixels(w, h);
    Input::setScreenSize(sw, sh);
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    auto n = static_cast<unsigned>(supersample * supersample);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) {
          unsigned sum = 0;
          for (int dy = 0; dy < supersample; ++dy)
            for (int dx = 0; dx < supersample; ++dx) sum += big.at(x * supersample + dx, y * supersample + dy)[c];
          out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
              static_cast<std::uint8_t>((sum + n / 2) / n);
        }
  } else {
    Log::Error("The offscreen picture could not be set up on this OpenGL driver.");
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteTextures(1, &color);
  gl::DeleteTextures(1, &depth);
  gl::DeleteFramebuffers(1, &fbo);
  return out;
}

}  // namespace quillon::engine
