/** @file Work that runs beside the frames (a long search) and hands its result over between frames. */
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/StopToken.hpp"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define QUILLON_BACKGROUND_THREADS 1
#include <thread>
#endif

namespace quillon::engine {

/**
 * One piece of work and its result. Where threads exist the work runs on a thread of its own
 * from start() on, and the frame that polls sees the result once it is there, so no frame
 * waits for it. A build without threads (a browser build without thread support) runs the
 * work inside the first poll instead. The work gets a stop token: a new start(), cancel() or
 * the task's end asks it to stop, and the task then waits for it, so the work must look at
 * the token often. The result is handed over once; the task is for the main thread only.
 */
template <class Result>
class BackgroundTask {
 public:
  using Work = std::function<Result(StopToken)>;

  BackgroundTask() = default;
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  ~BackgroundTask() { cancel(); }

  /// Starts `work`, after asking the work under way (if any) to stop and waiting for it.
  void start(Work work) {
    cancel();
    shared_ = std::make_shared<Shared>();
    running_ = true;
#if QUILLON_BACKGROUND_THREADS
    thread_ = std::jthread([shared = shared_, work = std::move(work)](std::stop_token stop) {
      shared->result = work(stop);
      shared->done.store(true, std::memory_order_release);
    });
#else
    pending_ = std::move(work);
#endif
  }

  /// Asks the work under way to stop and waits for it; its result is dropped.
  void cancel() {
#if QUILLON_BACKGROUND_THREADS
    if (thread_.joinable()) {
      thread_.request_stop();
      thread_.join();
    }
#else
    pending_ = nullptr;
#endif
    shared_.reset();
    running_ = false;
  }

  /// The work was started and its result not yet taken.
  [[nodiscard]] bool running() const noexcept { return running_; }

  /// The result once the work is done (handed over once), else nothing at once.
  [[nodiscard]] std::optional<Result> poll() {
    if (!running_ || !shared_) return std::nullopt;
#if !QUILLON_BACKGROUND_THREADS
    if (pending_) {
      shared_->result = pending_(StopToken{});
      pending_ = nullptr;
      shared_->done.store(true, std::memory_order_release);
    }
#endif
    if (!shared_->done.load(std::memory_order_acquire)) return std::nullopt;
#if QUILLON_BACKGROUND_THREADS
    thread_.join();
#endif
    running_ = false;
    std::optional<Result> out = std::move(shared_->result);
    shared_.reset();
    return out;
  }

 private:
  struct Shared {
    std::optional<Result> result;
    std::atomic<bool> done{false};
  };
  std::shared_ptr<Shared> shared_;
  bool running_ = false;
#if QUILLON_BACKGROUND_THREADS
  std::jthread thread_;
#else
  Work pending_;
#endif
};

}  // namespace quillon::engine
