/** @file What every thread that works beside the frames does first, as the platform under the game sets it. */
#pragma once

#include <atomic>

namespace quillon::engine {

/**
 * The threads of engine::SlicedTask and engine::ThreadTeam call starting() first. A window's
 * back end may give it a hook that lowers the calling thread's priority below the frames'
 * thread (set once, on that thread, before such work starts): woken for each frame, the frames'
 * thread then takes a core from them at once, so that work may use every core. Without one
 * (headless runs, the tools, a browser) nothing changes, and such work leaves a core to the
 * frames.
 */
class BackgroundThreads {
 public:
  using Hook = void (*)();
  /// The hook every such thread calls first; nullptr for none.
  static void lowerWith(Hook hook) noexcept { hook_().store(hook, std::memory_order_release); }
  /// Whether such threads make way for the frames' thread.
  [[nodiscard]] static bool makeWayForFrames() noexcept { return hook_().load(std::memory_order_acquire) != nullptr; }
  /// Called by each such thread before its work.
  static void starting() noexcept {
    if (const Hook hook = hook_().load(std::memory_order_acquire)) hook();
  }

 private:
  static std::atomic<Hook>& hook_() noexcept {
    static std::atomic<Hook> hook{nullptr};
    return hook;
  }
};

}  // namespace quillon::engine
