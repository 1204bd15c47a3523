/** @file The narrow interface between the frame loop and a platform back end (headless or window). */
#pragma once

#include <filesystem>
#include <string>

namespace quillon::engine {

class World;
class AudioDevice;

/**
 * A back end gives the frame loop its time step, its input and its audio, draws the world
 * and opens links. The headless one steps a fixed 1/60 s and takes scripted input; the window
 * one (engine/sdl) measures real frames.
 */
class Backend {
 public:
  virtual ~Backend() = default;
  /** Seconds of the frame about to run. */
  virtual double nextFrameDelta() = 0;
  /** Called right after Input::beginFrame: feed this frame's events to Input. */
  virtual void pollEvents() = 0;
  /** Draw the world (nothing when headless). */
  virtual void render(World& world) = 0;
  /**
   * Called after a frame of the loop that runs by itself (Engine::loopStep): seconds of frame
   * time until the logic needs its next frame if no input comes (0: at once; infinity: only
   * input wakes it). A back end paced by the clock may run no frames until then, or until its
   * picture is due; the frame that then runs gets the whole time since the last as its step.
   * It holds for that next frame only. The headless one steps on regardless.
   */
  virtual void logicDueIn(double /*seconds*/) {}
  virtual AudioDevice& audio() = 0;
  virtual void openURL(const std::string& url) = 0;
  /// A back end without a clipboard logs the text, so it is never lost silently.
  virtual void setClipboardText(const std::string& text);
  /// Shows or hides the platform's own control for opening a level file (the browser page's
  /// "Open levels"); a back end without one ignores it.
  virtual void offerFileOpen(bool /*offered*/) {}
  /** The user closed the window. */
  [[nodiscard]] virtual bool quitRequested() const { return false; }
  /** Writes the last drawn frame as a PNG; false when this back end cannot. */
  virtual bool capture(const std::filesystem::path& /*png*/) { return false; }
  [[nodiscard]] virtual bool headless() const = 0;

  /**
   * Whether a link may be handed to the platform: web and store links only. Anything else
   * coming from data (a file path, a command-like scheme) is refused rather than opened.
   */
  [[nodiscard]] static bool openableLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
  }
};

}  // namespace quillon::engine
