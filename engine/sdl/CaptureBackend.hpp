/** @file The headless frame loop with the real renderer behind it: deterministic screenshots and thumbnails. */
#pragma once

#include <memory>
#include <string>

#include "engine/headless/HeadlessBackend.hpp"
#include "engine/gl/GlRenderer.hpp"
#include "engine/sdl/SdlWindow.hpp"

namespace quillon::engine {

/**
 * Steps a fixed 1/60 s and takes scripted input exactly like HeadlessBackend (so a script
 * plays the same as in the headless driver, frame for frame), but `capture` draws the world
 * with the window renderer into a picture of the chosen size. Nothing is drawn between
 * captures, so a tool can run thousands of frames as fast as the logic allows.
 */
class CaptureBackend : public HeadlessBackend {
 public:
  /** Opens a hidden window for the OpenGL context; null with `error` when there is none. */
  [[nodiscard]] static std::unique_ptr<CaptureBackend> create(int width, int height, std::string& error,
                                                               bool preferEs = false);

  bool capture(const std::filesystem::path& png) override;
  /** Draws the world now and returns the picture. */
  [[nodiscard]] RgbaImage picture(World& world);
  [[nodiscard]] const FrameStats& lastFrame() const { return lastStats_; }
  [[nodiscard]] const SdlWindow& window() const { return *window_; }

 private:
  CaptureBackend() = default;
  std::unique_ptr<SdlWindow> window_;
  GlRenderer renderer_;
  int width_ = 0, height_ = 0;
  FrameStats lastStats_;
};

}  // namespace quillon::engine
