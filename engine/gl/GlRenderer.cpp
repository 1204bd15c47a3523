/** @file The frame: 3D pass, UI pass, read-back. */
#include "engine/gl/GlRenderer.hpp"

#include <algorithm>

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine {

bool GlRenderer::init(bool es, std::string& error) {
  es_ = es;
  if (!initGpu(error)) return false;
  auto font = Resources::FindFile("fonts/QuillonSans", ".ttf");
  std::string fontError;
  if (!font)
    Log::Error("Font fonts/QuillonSans.ttf not found under the assets folder; texts are not drawn.");
  else if (auto symbols = Resources::FindFile("fonts/QuillonSymbols", ".ttf");
           !text_.init(font->string(), symbols ? symbols->string() : std::string(), fontError))
    Log::Error(fontError + "; texts are not drawn.");
  return true;
}

bool GlRenderer::initGpu(std::string& error) {
  if (!scene_.init(es_, error) || !ui_.init(es_, error)) return false;
  GLint samples = 0;
  gl::GetIntegerv(GL_SAMPLES, &samples);
  cache_.setAvailable(samples <= 0);
  return true;
}

void GlRenderer::contextLost() {
  lost_ = true;
  cache_.lose();
}

bool GlRenderer::contextRestored(std::string& error) {
  // Deleting first keeps a context that was never really lost (a test, a driver that gives
  // back the same objects) from holding two of everything.
  kept_.release();
  pictures_.clear();
  text_.releaseTextures();
  scene_.releaseGpu();
  ui_.releaseGpu();
  cache_.lose();
  lost_ = true;
  if (!initGpu(error)) {
    scene_.releaseGpu();
    ui_.releaseGpu();
    return false;
  }
  lost_ = false;
  return true;
}

FrameStats GlRenderer::drawLayers(World& world, int width, int height, const PixelBox* clip) {
  FrameStats stats;
  if (clip) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(clip->x0, clip->y0, clip->width(), clip->height());
  }
  stats.scene = scene_.draw(world, width, height, pictures_);
  stats.ui = ui_.draw(world, width, height, pictures_, text_, clip);
  gl::Disable(GL_SCISSOR_TEST);
  // Label textures of texts that changed are dropped now and then, not every frame, so a
  // counter that ticks does not churn the cache.
  if (++frames_ % 120 == 0) text_.collect();
  return stats;
}

FrameStats GlRenderer::draw(World& world, int width, int height, bool danceOnly, bool screenKeeps) {
  using Route = FrameCache::Route;
  // Calls on a lost context do nothing, and the objects they would make come back as 0.
  if (lost_) return last_;
  Route route = cache_.route(danceOnly, width, height, screenKeeps);
  const bool viaCopy = route == Route::Whole || route == Route::Part;
  if (viaCopy && !kept_.bind(width, height)) {
    Log::Error("The kept picture could not be set up on this OpenGL driver; every frame is drawn whole.");
    cache_.setAvailable(false);
    route = Route::Direct;
  }
  const PixelBox dance = route == Route::Direct ? PixelBox{} : scene_.danceBox(world, width, height);
  FrameStats stats;
  if (route == Route::Part || route == Route::OnScreen) {
    const PixelBox box = cache_.dirty(dance, width, height);
    // All of it hidden under the UI: the picture already shows what this frame would.
    if (!box.empty()) {
      stats = drawLayers(world, width, height, &box);
    } else {
      stats = last_;
      stats.scene.dancing = true;
    }
    stats.redrawn = box;
  } else {
    stats = drawLayers(world, width, height, nullptr);
  }
  if (viaCopy) kept_.showOnScreen();
  stats.route = route;
  cache_.drawn(route, width, height, dance, stats.scene.dancing && !stats.ui.coversScreen, stats.ui.covers);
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
  if (width <= 0 || height <= 0 || lost_) return out;
  supersample = std::clamp(supersample, 1, 4);
  int w = width * supersample, h = height * supersample;
  OffscreenFrame target;
  if (target.bind(w, h)) {
    // The UI is laid out for the picture's own size, not the enlarged one: its canvas scale
    // reads the screen size, so that is set to the enlarged size only while drawing.
    int sw = Input::screenWidth(), sh = Input::screenHeight();
    Input::setScreenSize(w, h);
    // Straight into its own target: the kept screen picture is neither used nor touched.
    last_ = drawLayers(world, w, h, nullptr);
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
          out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                     static_cast<size_t>(c)] = static_cast<std::uint8_t>((sum + n / 2) / n);
        }
  } else {
    Log::Error("The offscreen picture could not be set up on this OpenGL driver.");
  }
  target.release();
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

}  // namespace quillon::engine
