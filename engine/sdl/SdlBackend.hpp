/** @file The window back end: real frame times, SDL2 input, OpenGL drawing, SDL2_mixer sound. */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.hpp"
#include "engine/FrameRest.hpp"
#include "engine/PendingAudio.hpp"
#include "engine/PointerFeed.hpp"
#include "engine/gl/GlRenderer.hpp"
#include "engine/gl/RedrawPolicy.hpp"
#include "engine/sdl/GamepadInput.hpp"
#include "engine/sdl/SdlWindow.hpp"

namespace quillon::engine {

class AudioDevice;

/**
 * Input: keys go to Input's keys; the left mouse button is both the mouse and a touch (the
 * logic reads swipes from touches, buttons from either); real touches are touches. A press
 * and release that arrive within one frame are spread over two, so no tap is lost; so are a
 * key's down and up.
 * F11 switches full screen. Positions are drawable pixels, so high-DPI screens hit-test right.
 *
 * Drawing: RedrawPolicy decides (a changed picture, motion, the idle dance at a low rate);
 * otherwise the loop sleeps until the next frame is due or input arrives. On a screen at rest
 * (FrameRest) the next frame is due when the logic or the picture needs it, not at the
 * display's pace.
 */
class SdlBackend : public Backend {
 public:
  /**
   * Opens the window. The sound device and the gamepads open after the first picture is shown
   * (`openDevices`): the picture does not need them, and sounds asked before then wait for the
   * device (PendingAudio).
   */
  [[nodiscard]] static std::unique_ptr<SdlBackend> create(const WindowOptions& options, std::string& error);
  ~SdlBackend() override;

  double nextFrameDelta() override;
  void pollEvents() override;
  void render(World& world) override;
  void logicDueIn(double seconds) override;
  AudioDevice& audio() override { return audio_; }
  void openURL(const std::string& url) override;
  void setClipboardText(const std::string& text) override;
  [[nodiscard]] bool quitRequested() const override { return quit_; }
  bool capture(const std::filesystem::path& png) override;
  [[nodiscard]] bool headless() const override { return false; }

  [[nodiscard]] SdlWindow& window() { return *window_; }
  /** Draws the world now, changed or not, and shows it (benchmarks). */
  const FrameStats& drawNow(World& world);
  [[nodiscard]] std::int64_t framesDrawn() const { return framesDrawn_; }
  [[nodiscard]] const FrameStats& lastFrame() const { return lastStats_; }
  [[nodiscard]] GlRenderer& renderer() { return renderer_; }
  /** Called at the end of every frame, saying whether it was drawn (start-up timing, benchmarks). */
  std::function<void(World&, bool drawn)> onFrame;

 private:
  SdlBackend() = default;

  std::unique_ptr<SdlWindow> window_;
  GlRenderer renderer_;
  /** The sound (silent, with one log line, when there is no device) and the gamepads. */
  void openDevices();

  PendingAudio audio_;
  std::unique_ptr<GamepadInput> gamepads_;
  bool quit_ = false;
  RedrawPolicy redraw_;
  FrameRest rest_;
  std::uint64_t lastTicks_ = 0;
  std::int64_t framesDrawn_ = 0;
  FrameStats lastStats_;
  PointerFeed pointer_;
  std::vector<Key> releaseNextFrame_;  // keys that went down and up within one frame
};

}  // namespace quillon::engine
