/** @file Repeating timers as routines of their owner. */
#include "engine/RepeatingTimer.hpp"

#include <utility>

#include "engine/Time.hpp"

namespace quillon::engine {

struct RepeatingTimer::State {
  std::function<void()> tick;
  double due = 0;
  double interval = 0;
  bool cancelled = false;
  bool alive = false;  ///< the routine exists (it goes with its owner)
  long ticks = 0;
};

namespace {

// Frame times are sums of 1/60 s; a call due at exactly the frame's time must come in it.
constexpr double kTimeEpsilon = 1e-7;

// Marks the state dead when the routine is destroyed, whether it ended or its owner went.
struct AliveGuard {
  std::shared_ptr<void> keep;
  bool* alive;
  ~AliveGuard() { *alive = false; }
};

template <class S>
Routine runTimer(std::shared_ptr<S> s, double firstDelay) {
  AliveGuard guard{s, &s->alive};
  // Plain waits only: the frame loop resumes this once per frame and the calls catch up here.
  co_await WaitSeconds{firstDelay};
  for (;;) {
    if (s->cancelled) co_return;
    if (s->interval <= 0) {
      ++s->ticks;
      s->tick();
    } else {
      while (!s->cancelled && Time::time() + kTimeEpsilon >= s->due) {
        s->due += s->interval;
        ++s->ticks;
        s->tick();
      }
    }
    if (s->cancelled) co_return;
    // Waiting for the next call's time (not looking every frame) lets a loop at rest sleep until then.
    if (s->interval <= 0)
      co_await NextFrame();
    else
      co_await WaitSeconds{s->due - Time::time()};
  }
}

}  // namespace

RepeatingTimer RepeatingTimer::Start(Component& owner, std::function<void()> tick, double firstDelay, double interval) {
  RepeatingTimer t;
  t.state_ = std::make_shared<State>();
  t.state_->tick = std::move(tick);
  t.state_->due = Time::time() + (firstDelay > 0 ? firstDelay : 0);
  t.state_->interval = interval;
  t.state_->alive = true;
  owner.StartRoutine(runTimer(t.state_, firstDelay > 0 ? firstDelay : 0));
  return t;
}

void RepeatingTimer::Cancel() {
  if (state_) state_->cancelled = true;
}

bool RepeatingTimer::running() const { return state_ && state_->alive && !state_->cancelled; }

long RepeatingTimer::ticks() const { return state_ ? state_->ticks : 0; }

}  // namespace quillon::engine
