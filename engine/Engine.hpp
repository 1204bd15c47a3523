/** @file The frame loop: one engine instance owns the world and drives it with a back end. */
#pragma once

#include <functional>
#include <memory>

#include "engine/Backend.hpp"
#include "engine/World.hpp"

namespace quillon::engine {

/**
 * One frame, in this order: time advances; input is polled; components created since the
 * last frame start; UI pointer events are dispatched; Update; routines resume; work posted to the main
 * thread (platform callbacks, MainThread) runs; LateUpdate;
 * trigger overlaps are reported; audio is updated; destroyed objects go and buffered ones
 * join; a requested scene load happens; the back end draws.
 *
 * Only one engine exists at a time (tests make one per test).
 */
class Engine {
 public:
  explicit Engine(std::unique_ptr<Backend> backend);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  [[nodiscard]] static Engine& current();
  [[nodiscard]] static bool hasCurrent();

  [[nodiscard]] World& world() { return *world_; }
  [[nodiscard]] Backend& backend() { return *backend_; }

  /** Runs one frame. */
  void step();
  /** Runs `n` frames. */
  void runFrames(int n);
  /** Runs frames until `done()` holds (tested after each frame) or `maxFrames` ran; true if it held. */
  bool runUntil(const std::function<bool()>& done, int maxFrames);
  /** Runs until the back end or the app asks to quit. */
  void run();

 private:
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<World> world_;
};

}  // namespace quillon::engine
