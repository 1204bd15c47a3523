/** @file How much more sliced work the frame under way may take, as the platform that runs it between frames judges. */
#pragma once

#include <functional>

namespace quillon::engine {

/**
 * Work done between frames (SlicedTask without threads) takes one slice a poll. A slice is
 * sized for the slowest device, so on most it leaves the frame nearly idle and the work takes
 * many frames more than it must: a platform that can tell how much of the frame is left (the
 * browser back end, by the page's clock from the frame's start) installs a judge here, and a
 * task started to fill its frame runs further slices while the judge says the frame has room.
 * Without a judge every poll runs exactly one slice, so the logic and its tests never depend on
 * a clock.
 */
class FrameBudget {
 public:
  /// Installs the judge (an empty function removes it): true while the frame has room for
  /// another slice.
  static void set(std::function<bool()> roomLeft);
  /// Whether another slice fits into this frame; false without a judge.
  [[nodiscard]] static bool roomLeft();
};

}  // namespace quillon::engine
