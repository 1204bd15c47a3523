/** @file A stop request a long piece of work looks at, whichever standard library the build has. */
#pragma once

// std::stop_token where the library has it (libstdc++); libc++ 14 (emscripten 3.1.6, the
// browser build) has no <stop_token>, and there the same two calls come from a shared flag.

#include <chrono>
#include <condition_variable>

#if __has_include(<stop_token>)
#include <stop_token>
namespace quillon::engine {
using StopToken = std::stop_token;
using StopSource = std::stop_source;

/// Waits on `cv` (holding `lock`) until `ready()` or a stop request; returns `ready()`.
template <class Lock, class Ready>
bool waitUnlessStopped(std::condition_variable_any& cv, Lock& lock, const StopToken& stop, Ready ready) {
  return cv.wait(lock, stop, std::move(ready));
}
}  // namespace quillon::engine
#else
#include <atomic>
#include <memory>
#include <utility>
namespace quillon::engine {

class StopToken {
 public:
  StopToken() = default;
  [[nodiscard]] bool stop_requested() const noexcept { return flag_ && flag_->load(std::memory_order_relaxed); }
  [[nodiscard]] bool stop_possible() const noexcept { return flag_ != nullptr; }

 private:
  friend class StopSource;
  explicit StopToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
  std::shared_ptr<std::atomic<bool>> flag_;
};

class StopSource {
 public:
  [[nodiscard]] StopToken get_token() const noexcept { return StopToken(flag_); }
  bool request_stop() noexcept { return !flag_->exchange(true); }
  [[nodiscard]] bool stop_requested() const noexcept { return flag_->load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

/// Waits on `cv` (holding `lock`) until `ready()` or a stop request; returns `ready()`. The
/// flag has no callback to wake the waiter, so a stop is seen within a few milliseconds.
template <class Lock, class Ready>
bool waitUnlessStopped(std::condition_variable_any& cv, Lock& lock, const StopToken& stop, Ready ready) {
  while (!ready()) {
    if (stop.stop_requested()) return false;
    cv.wait_for(lock, std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace quillon::engine
#endif
