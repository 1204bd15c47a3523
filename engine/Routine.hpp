/** @file Timed sequences as C++20 coroutines: `co_await WaitSeconds(s)`, `co_await NextFrame()`. */
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/Coroutine.hpp"

namespace quillon::engine {

/** Wait until at least `seconds` of frame time have passed (resumed on the first frame past it). */
struct WaitSeconds {
  constexpr explicit WaitSeconds(double s) noexcept : seconds(s) {}
  double seconds;
};
/** Wait for the next frame. */
struct NextFrame {};
/** Wait until `condition()` is true, tested once per frame. */
struct WaitUntil {
  std::function<bool()> condition;
};

using RoutineHandle = std::uint64_t;

/**
 * A move-only coroutine owned by the component that started it (`Component::StartRoutine`)
 * and destroyed with it. The body runs at once up to its first wait, then the frame loop
 * resumes it, after every component's `Update` and before `LateUpdate`. A routine may
 * `co_await` another routine: the caller goes on when the callee has finished.
 *
 *     Routine LevelControl::StartCreateLevel() {
 *       co_await WaitSeconds(0.1);
 *       buildPieces();
 *     }
 */
class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, Frame, Until, Child };
    Wait wait = Wait::None;
    double resumeAt = 0;
    std::int64_t frame = 0;
    std::function<bool()> until;
    coro::coroutine_handle<promise_type> child;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    coro::suspend_always await_transform(WaitSeconds w);
    coro::suspend_always await_transform(NextFrame);
    coro::suspend_always await_transform(WaitUntil w);
    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine&& child);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : id_(o.id_), h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = std::exchange(o.h_, {});
      id_ = o.id_;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  /** True once the body has returned (or it was never a coroutine). */
  [[nodiscard]] bool done() const { return !h_ || h_.done(); }
  /** Runs the body if its wait is over; returns true when it has finished. */
  bool step();
  /** Runs the body up to its first wait (used once, by StartRoutine). */
  bool begin();
  /**
   * The frame time from which `step` would resume the body: the end of a `WaitSeconds`, or
   * minus infinity when it looks every frame (`NextFrame`, `WaitUntil`, not yet begun).
   */
  [[nodiscard]] double dueAt() const;

  RoutineHandle id_ = 0;

 private:
  void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  static bool stepHandle(Handle h);
  static double dueAt(Handle h);
  Handle h_{};
};

/** Awaiting another routine: it runs at once up to its first wait; the caller waits for its end. */
struct Routine::promise_type::ChildAwaiter {
  promise_type* parent;
  Routine child;
  bool await_ready() noexcept { return child.begin(); }
  bool await_suspend(coro::coroutine_handle<promise_type>) noexcept {
    parent->wait = Wait::Child;
    parent->child = child.h_;
    return true;
  }
  void await_resume() noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return {this, std::move(child)};
}

}  // namespace quillon::engine
