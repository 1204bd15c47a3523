/** @file How long a lost drawing context is waited for before the back end makes a new one itself. */
#pragma once

namespace quillon::engine {

/**
 * A browser that takes the GPU away from a page usually gives it back within a moment; one
 * whose GPU process crashed, that ran out of contexts or whose phone driver reset may never
 * do so, and the game would run on undrawn. The back end counts the time the loss lasts and,
 * once it has waited `seconds`, gives up on the old context and makes a new one.
 *
 * Only time the page is seen counts: a page in the background gets no frames, and the gap a
 * frame follows is counted up to `kMaxGap` at most, so a tab brought back to the front gives
 * the browser its whole wait again rather than being replaced in its first frame.
 */
class ContextWait {
 public:
  /** The wait when the page asks for none. */
  static constexpr double kDefaultSeconds = 3.0;
  /** The most one gap between frames adds to the wait. */
  static constexpr double kMaxGap = 0.25;

  /** A wait of `seconds`; a negative or non-finite one is the default. */
  explicit ContextWait(double seconds = kDefaultSeconds);

  /** The context was lost: the wait starts from nothing (a second loss starts it afresh). */
  void lost();
  /** The context was given back or replaced: nothing is waited for. */
  void ended() { waiting_ = false; }
  /**
   * A frame came `elapsed` seconds after the one before. True in the one frame in which the
   * wait is over; the wait has then ended (the back end replaces the context).
   */
  [[nodiscard]] bool frame(double elapsed);

  [[nodiscard]] bool waiting() const { return waiting_; }
  [[nodiscard]] double seconds() const { return seconds_; }

 private:
  double seconds_;
  double waited_ = 0;
  bool waiting_ = false;
};

}  // namespace quillon::engine
