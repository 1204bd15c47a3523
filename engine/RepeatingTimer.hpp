/** @file Timers that call a function again and again at a fixed interval, owned by a component. */
#pragma once

#include <functional>
#include <memory>

#include "engine/Component.hpp"

namespace quillon::engine {

/**
 * A repeating timer: the first call comes `firstDelay` seconds after `Start`, then one every
 * `interval` seconds, until `Cancel` or until its owner is destroyed. It runs as one of the
 * owner's routines, so the calls happen after Update and before LateUpdate.
 *
 * The calls keep to frame time, not to frames: an interval shorter than a frame gives several
 * calls in one frame (0.01 s at 60 frames a second is five calls every three frames), so a
 * fade written as "so much per call" takes the same time at any frame rate. An interval of 0
 * or less means once per frame. A call may cancel its own timer; no further call follows,
 * not even in the same frame.
 *
 *     fade_ = RepeatingTimer::Start(*this, [this] { FadeUpMusic(); }, 0.01, 0.01);
 *     ...
 *     fade_.Cancel();
 *
 * Copies share one timer: cancelling any copy cancels it.
 */
class RepeatingTimer {
 public:
  RepeatingTimer() = default;

  static RepeatingTimer Start(Component& owner, std::function<void()> tick, double firstDelay, double interval);

  /** No further calls. Harmless on a timer that never ran or was cancelled already. */
  void Cancel();
  /** Started and neither cancelled nor stopped with its owner. */
  [[nodiscard]] bool running() const;
  /** Calls made so far. */
  [[nodiscard]] long ticks() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quillon::engine
