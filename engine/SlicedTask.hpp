/** @file Work done in slices: beside the frames where threads exist, one slice a frame where they do not. */
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/BackgroundThreads.hpp"
#include "engine/FrameBudget.hpp"
#include "engine/StopToken.hpp"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define QUILLON_BACKGROUND_THREADS 1
#include <thread>
#endif

namespace quillon::engine {

/**
 * One piece of work that can be done a bounded amount at a time, and its result. The work is
 * called with a stop token and a budget (in its own units, such as positions searched) and
 * either does at most that much and returns nothing, keeping its place for the next call, or
 * returns the result. Where threads exist it runs on a thread of its own from start() on,
 * with no bound, so no frame waits for it. Without threads (a browser build without thread
 * support) each poll() gives it one slice of the budget chosen at start(), so a frame pays
 * for a slice only. A new start(), cancel() or the task's end asks the work to stop: on the
 * thread, the task then waits for it (the work must look at the token often), except in a
 * browser, whose main thread must never wait for another and leaves the work to end on its
 * own, so the work holds what it uses (by value or shared, never the caller's objects by
 * reference); between slices, the work is simply dropped with all it holds. The result is
 * handed over once; the task is
 * for the main thread only. A task started with `Fill::Frame` runs further slices in the same
 * poll while the platform's FrameBudget says the frame has room (the work the player waits
 * for: polled first, it takes the room before the rest).
 */
template <class Result>
class SlicedTask {
 public:
  using Work = std::function<std::optional<Result>(StopToken, std::size_t budget)>;
  /// A budget with no bound: the work runs to its end in one call.
  static constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
  /// Whether tasks run on threads in this build.
  static constexpr bool kThreads =
#if QUILLON_BACKGROUND_THREADS
      true;
#else
      false;
#endif

  /// Whether work nobody is waiting for (a check or a proof the game makes on its own) gets
  /// a thread too. Not in a browser: each thread there is a worker holding a copy of the
  /// program's script, some 4 MB of the phone's memory, so such work goes in slices and the
  /// threads are kept for the work the player waits for.
  static constexpr bool kSideThreads =
#if QUILLON_BACKGROUND_THREADS && !defined(__EMSCRIPTEN__)
      true;
#else
      false;
#endif

  /// `threads` false runs the work in slices on the polling thread even where threads exist
  /// (the browser build's way, for tests on the desktop).
  explicit SlicedTask(bool threads = kThreads) : threads_(threads && kThreads) {}
  SlicedTask(const SlicedTask&) = delete;
  SlicedTask& operator=(const SlicedTask&) = delete;
  ~SlicedTask() { cancel(); }

  /// How many slices a poll between frames runs.
  enum class Fill {
    Slice,  ///< one
    Frame,  ///< one, then more while FrameBudget::roomLeft()
  };

  /// Starts `work` after stopping the work under way (if any); `slice` is the budget of
  /// each slice where the work runs between frames.
  void start(Work work, std::size_t slice, Fill fill = Fill::Slice) {
    cancel();
    shared_ = std::make_shared<Shared>();
    running_ = true;
    slice_ = slice;
    fill_ = fill;
    stop_ = StopSource{};
#if QUILLON_BACKGROUND_THREADS
    if (threads_) {
      thread_ = std::thread([shared = shared_, work = std::move(work), stop = stop_.get_token()] {
        BackgroundThreads::starting();
        // The work is called at least once: it may owe its caller something even when stopped.
        std::optional<Result> r;
        do {
          r = work(stop, kWhole);
        } while (!r && !stop.stop_requested());
        shared->result = std::move(r);
        shared->done.store(true, std::memory_order_release);
      });
      return;
    }
#endif
    pending_ = std::move(work);
  }

  /// Takes over the work under way in `other` (after stopping its own), which is left idle:
  /// work started where nobody could poll it goes on here, on its thread or in its slices,
  /// and its result comes with this task's poll().
  void adopt(SlicedTask& other) {
    if (&other == this) return;
    cancel();
    std::swap(threads_, other.threads_);
    std::swap(shared_, other.shared_);
    std::swap(running_, other.running_);
    std::swap(slice_, other.slice_);
    std::swap(fill_, other.fill_);
    std::swap(stop_, other.stop_);
    std::swap(pending_, other.pending_);
#if QUILLON_BACKGROUND_THREADS
    std::swap(thread_, other.thread_);
#endif
  }

  /// From the next poll on, fills its frame or not (the work's own judgement, such as a
  /// question that now lets other work of the frame go first).
  void setFill(Fill fill) noexcept { fill_ = fill; }

  /// Asks the work under way to stop and waits for it; its result is dropped.
  void cancel() {
#if QUILLON_BACKGROUND_THREADS
    if (thread_.joinable()) {
      stop_.request_stop();
#ifdef __EMSCRIPTEN__
      // A browser's main thread must not wait for a thread: one whose worker is still being
      // loaded starts only once this thread is back in the browser's loop. The work holds what
      // it uses, so it ends on its own once it sees the stop.
      thread_.detach();
#else
      thread_.join();
#endif
    }
#endif
    if (pending_) {
      stop_.request_stop();
      pending_ = nullptr;
    }
    shared_.reset();
    running_ = false;
  }

  /// Blocks until the work under way is done; its result then comes with the next poll().
  /// For drivers and tools whose answers must not depend on how fast the work runs: the
  /// thread is joined, or without one the remaining slices run here at once.
  void wait() {
    if (!running_ || !shared_) return;
#if QUILLON_BACKGROUND_THREADS
    if (thread_.joinable()) {
      thread_.join();
      return;
    }
#endif
    while (pending_) {
      shared_->result = pending_(stop_.get_token(), kWhole);
      if (shared_->result) {
        pending_ = nullptr;
        shared_->done.store(true, std::memory_order_release);
      }
    }
  }

  /// The work was started and its result not yet taken.
  [[nodiscard]] bool running() const noexcept { return running_; }

  /// The result once the work is done (handed over once), else nothing; between frames this
  /// first runs one slice of the work (or, filling the frame, as many as it has room for).
  [[nodiscard]] std::optional<Result> poll() {
    if (!running_ || !shared_) return std::nullopt;
    if (pending_) {
      do {
        shared_->result = pending_(stop_.get_token(), slice_);
      } while (!shared_->result && fill_ == Fill::Frame && FrameBudget::roomLeft());
      if (shared_->result) {
        pending_ = nullptr;
        shared_->done.store(true, std::memory_order_release);
      }
    }
    if (!shared_->done.load(std::memory_order_acquire)) return std::nullopt;
#if QUILLON_BACKGROUND_THREADS
    if (thread_.joinable()) thread_.join();
#endif
    running_ = false;
    const std::shared_ptr<Shared> shared = std::move(shared_);
    return std::move(shared->result);
  }

 private:
  struct Shared {
    std::optional<Result> result;
    std::atomic<bool> done{false};
  };
  bool threads_;
  std::shared_ptr<Shared> shared_;
  bool running_ = false;
  std::size_t slice_ = kWhole;
  Fill fill_ = Fill::Slice;
  StopSource stop_;
  Work pending_;  // the work between slices (no thread)
#if QUILLON_BACKGROUND_THREADS
  std::thread thread_;
#endif
};

}  // namespace quillon::engine
