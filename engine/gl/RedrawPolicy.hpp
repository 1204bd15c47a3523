/** @file When a back end draws a frame: on change, for motion, and the idle dance at a low rate. */
#pragma once

#include <cstdint>

namespace quillon::engine {

struct FrameStats;

/**
 * One decision for every back end (the desktop window and the browser): a frame is drawn
 * when the picture's fingerprint changed, when something was asked to redraw (the window
 * was resized, a capture overwrote the buffer), or while something moves that the eye
 * follows (a walk, a push, particles). A figure that only dances on a screen at rest is
 * drawn a few times a second, and not at all while an opaque panel covers the screen: the
 * menus spent two cores on it at the display's rate, and a phone's battery pays for that. The back end's own pacing
 * (vsync, the frame rate) keeps frames from coming faster than the display shows them.
 */
class RedrawPolicy {
 public:
  /** Pictures a second of a dance on a screen where nothing else moves. */
  static constexpr double kDanceRate = 5.0;

  /** Call once per frame with the fingerprint and the frame's time: is this frame drawn? */
  [[nodiscard]] bool due(std::uint64_t signature, double frameSeconds);
  /**
   * The frame `due` just let through changes nothing but the dance since the last picture, so
   * the renderer may redraw the dancer's box alone (`GlRenderer::draw`).
   */
  [[nodiscard]] bool danceOnly() const { return danceOnly_; }
  /** Call after a frame was drawn, with what it drew. */
  void drawn(std::uint64_t signature, const FrameStats& stats);
  /**
   * Seconds of frame time after the last frame until a picture is due if nothing changes: 0
   * when the next frame is drawn anyway or the last one changed the picture (what changes may
   * go on changing), what is left of the dance's interval, else infinity.
   */
  [[nodiscard]] double pictureDueIn() const;
  /** The next frame is drawn whatever it shows. */
  void invalidate() { force_ = true; }

 private:
  bool force_ = true;
  bool moving_ = false;
  bool dancing_ = false;
  bool danceOnly_ = false;
  bool changed_ = false;
  std::uint64_t last_ = 0;
  double sinceDrawn_ = 0;
};

}  // namespace quillon::engine
