/** @file Offscreen captures on the fixed frame clock. */
#include "engine/sdl/CaptureBackend.hpp"

#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/sdl/PngFile.hpp"

namespace quillon::engine {

// Draws the world into an image of a chosen size, through an OpenGL context that belongs to a
// hidden window. Creation checks the size, opens the window and then starts the renderer, which
// needs that context; a failure at any step returns null. After that, capture takes the current
// engine's world, has picture render it and writes the result as a PNG.
std::unique_ptr<CaptureBackend> CaptureBackend::create(int width, int height, std::string& error, bool preferEs) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error = "picture size " + std::to_string(width) + " x " + std::to_string(height) + " is not usable";
    return nullptr;
  }
  std::unique_ptr<CaptureBackend> b(new CaptureBackend());
  WindowOptions opt;
  // The window only supplies the context, so its size has no bearing on the picture's.
  opt.width = 64;
  opt.height = 64;
  opt.hidden = true;
  opt.vsync = false;
  opt.preferEs = preferEs;
  b->window_ = SdlWindow::open(opt, error);
  if (!b->window_) return nullptr;
  if (!b->renderer_.init(b->window_->es(), error)) return nullptr;
  b->width_ = width;
  b->height_ = height;
  // The UI is laid out for the picture, as if it were the screen.
  Input::setScreenSize(width, height);
  return b;
}

RgbaImage CaptureBackend::picture(World& world) {
  // Input's screen size is shared state, so it is set again before each drawing.
  Input::setScreenSize(width_, height_);
  RgbaImage img = renderer_.renderToImage(world, width_, height_, 2);
  lastStats_ = renderer_.lastStats();
  return img;
}

bool CaptureBackend::capture(const std::filesystem::path& png) {
  if (!Engine::hasCurrent()) return false;
  RgbaImage img = picture(Engine::current().world());
  std::string error;
  if (img.empty() || !PngFile::write(png, img, error)) {
    // An empty image skips the write and leaves error empty, which selects the general message.
    Log::Error(error.empty() ? "The picture could not be drawn." : error);
    return false;
  }
  return true;
}

}  // namespace quillon::engine
