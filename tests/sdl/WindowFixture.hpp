/** @file Shared set-up of the window tests: an assets folder with the fixture levels, an OpenGL context or a clean
 * skip, picture comparison. */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/gl/PictureFile.hpp"
#include "engine/sdl/CaptureBackend.hpp"
#include "engine/sdl/PngFile.hpp"
#include "engine/sdl/SdlBackend.hpp"

namespace quillon::testing {

namespace fs = std::filesystem;

/**
 * The real assets (fonts, pictures, sounds) with the test's own levels, so a picture does not
 * change when the shipped levels do.
 */
/// Runs the window's own loop (which waits while nothing is due) for one second of the game's
/// clock; returns how many frames ran.
inline int loopFramesInOneSecond(engine::Engine& eng) {
  const double start = engine::Time::time();
  int frames = 0;
  while (engine::Time::time() - start < 1.0) {
    eng.loopStep();
    ++frames;
  }
  return frames;
}

inline fs::path fixtureAssets() {
  fs::path root = fs::path(QUILLON_BINARY_DIR) / "sdl-test-assets";
  fs::path src = fs::path(QUILLON_SOURCE_DIR);
  std::error_code ec;
  fs::create_directories(root, ec);
  auto link = [&](const fs::path& target, const char* name) {
    fs::path at = root / name;
    if (!fs::exists(at, ec)) fs::create_directory_symlink(target, at, ec);
  };
  link(src / "assets" / "fonts", "fonts");
  link(src / "assets" / "ui", "ui");
  link(src / "assets" / "sounds", "sounds");
  link(src / "tests" / "sdl" / "fixtures" / "levels", "levels");
  return root;
}

/** Without a display, draw through EGL with no X server at all. */
inline void preferOffscreenWithoutDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/** A small window of the game's back end, not paced by the display, or empty with the reason (the caller skips). */
inline std::unique_ptr<engine::SdlBackend> openWindow(std::string& why) {
  preferOffscreenWithoutDisplay();
  engine::WindowOptions opt;
  opt.width = 320;
  opt.height = 180;
  opt.vsync = false;
  return engine::SdlBackend::create(opt, why);
}

/** A capture back end, or empty with the reason (the caller skips). */
inline std::unique_ptr<engine::CaptureBackend> openCapture(int w, int h, std::string& why, bool es = false) {
  preferOffscreenWithoutDisplay();
  return engine::CaptureBackend::create(w, h, why, es);
}

struct PictureDifference {
  double mean = 0;       ///< mean absolute difference per channel, 0..255
  double farPixels = 0;  ///< fraction of pixels with a channel more than 48 off
};

inline PictureDifference compare(const engine::RgbaImage& a, const engine::RgbaImage& b) {
  PictureDifference d;
  if (a.width != b.width || a.height != b.height) return {255, 1};
  double sum = 0;
  size_t far = 0, n = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
  for (size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      int diff = std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 48) ++far;
  }
  d.mean = sum / static_cast<double>(n * 3);
  d.farPixels = static_cast<double>(far) / static_cast<double>(n);
  return d;
}

/**
 * Compares with tests/sdl/reference/NAME.png. With QUILLON_UPDATE_REFERENCES=1 in the
 * environment the reference is written instead (after a deliberate change of the look).
 * The tolerance absorbs rasteriser differences between OpenGL drivers, not a moved board.
 */
inline void expectLikeReference(const engine::RgbaImage& picture, const std::string& name) {
  fs::path ref = fs::path(QUILLON_SOURCE_DIR) / "tests" / "sdl" / "reference" / (name + ".png");
  std::string error;
  if (std::getenv("QUILLON_UPDATE_REFERENCES")) {
    ASSERT_TRUE(engine::PngFile::write(ref, picture, error)) << error;
    return;
  }
  engine::RgbaImage expected = engine::PictureFile::read(ref, error);
  ASSERT_FALSE(expected.empty()) << error;
  PictureDifference d = compare(picture, expected);
  fs::path got = fs::path(QUILLON_BINARY_DIR) / (name + "-actual.png");
  engine::PngFile::write(got, picture, error);
  EXPECT_LT(d.mean, 6.0) << name << " differs from its reference; this run's picture is " << got;
  EXPECT_LT(d.farPixels, 0.03) << name << " differs from its reference; this run's picture is " << got;
}

/** The pixel (rows from the top) where the camera shows a world point, for a picture of w x h. */
inline std::pair<int, int> project(const engine::Camera& cam, engine::Vec3 world, int w, int h) {
  engine::Mat4 m = cam.projectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * cam.viewMatrix();
  float x = m.at(0, 0) * world.x + m.at(0, 1) * world.y + m.at(0, 2) * world.z + m.at(0, 3);
  float y = m.at(1, 0) * world.x + m.at(1, 1) * world.y + m.at(1, 2) * world.z + m.at(1, 3);
  float ww = m.at(3, 0) * world.x + m.at(3, 1) * world.y + m.at(3, 2) * world.z + m.at(3, 3);
  float nx = x / ww, ny = y / ww;
  return {static_cast<int>((nx * 0.5f + 0.5f) * static_cast<float>(w)),
          static_cast<int>((0.5f - ny * 0.5f) * static_cast<float>(h))};
}

}  // namespace quillon::testing
