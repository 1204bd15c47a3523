/** @file How long a frame loop paced by the clock may wait for its next frame on a screen at rest, and that frame's
 * step. */
#pragma once

namespace quillon::engine {

/**
 * The window and the browser run a frame at the display's pace while anything moves; on a
 * screen at rest (a menu whose figure only dances) the logic has nothing to do between the
 * dance's pictures, its timers and the player's input, and running it 60 times a second cost
 * the menu more than its pictures. After each frame the back end says when the logic and the
 * picture are next due; the loop then waits until the earlier of the two, or until input
 * arrives (the back end ends the wait for that), and the frame that runs gets the whole time
 * since the last one as its step, so the logic sees the same time it would have seen at 60
 * frames a second. A stall past the planned wait (a dragged window, a debugger) is still cut
 * to `kMaxStall`, so nothing jumps.
 */
class FrameRest {
 public:
  /** The longest step a frame gets for time nobody planned to wait. */
  static constexpr double kMaxStall = 0.1;
  /** The shortest step (two frames that come at once still move time on). */
  static constexpr double kMinStep = 0.0005;

  /**
   * After a frame: seconds until the logic needs a frame (`Engine::logicDueIn`), seconds until
   * the picture is due (`RedrawPolicy::pictureDueIn`), and whether the back end itself holds
   * input back for the next frame (a release spread over two frames).
   */
  void afterFrame(double logicIn, double pictureIn, bool inputHeldBack);
  /** Seconds after the last frame began that the next may wait for: 0 for the display's pace; infinity for input. */
  [[nodiscard]] double waitFor() const { return wait_; }
  /** The step of a frame beginning `elapsed` seconds after the last began. */
  [[nodiscard]] double step(double elapsed) const;

 private:
  double wait_ = 0;
};

}  // namespace quillon::engine
