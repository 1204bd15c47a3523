/** @file Work handed to the engine's main thread: platform callbacks run there, between Update and LateUpdate. */
#pragma once

#include <cstddef>
#include <functional>

namespace quillon::engine {

/**
 * A queue of functions that the frame loop runs on the main thread, once per frame after the
 * routines and before LateUpdate. Platform services (the advertising and consent layer)
 * report through it, so their callbacks may touch scene objects and the save file without
 * locks in the logic. `Post` may be called from any thread; a function posted while the queue
 * is being run waits for the next frame.
 *
 *     MainThread::Post([self = Ref<AdControl>(this)] { if (self) self->LoadRewardedAd(); });
 *     MainThread::PostAfter(0.5, [] { ... });   // 0.5 s of frame time later
 *
 * The delay is frame time (headless: exact 1/60 s steps), counted from the frame that first
 * sees the function; a delay of 0 runs it in that frame.
 */
class MainThread {
 public:
  static void Post(std::function<void()> fn);
  static void PostAfter(double seconds, std::function<void()> fn);

  /** Frame loop only: runs what is due. */
  static void pump();
  /**
   * The frame time the first waiting function is due at: minus infinity when something was
   * posted since the last pump (its delay counts from the frame that sees it), infinity when
   * nothing waits.
   */
  [[nodiscard]] static double nextDue();
  /** Something was posted since the last pump (a resting frame loop wakes for it). */
  [[nodiscard]] static bool arrived();
  /** Functions still waiting (for tests and the driver). */
  [[nodiscard]] static std::size_t pending();
  /** Drops everything waiting (a new engine instance). */
  static void reset();
};

}  // namespace quillon::engine
