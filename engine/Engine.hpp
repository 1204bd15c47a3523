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

  /**
   * After a frame: seconds of frame time until the logic needs another one when no input
   * comes (input held or begun, the objects, posted work; see World::restUntil).
   */
  [[nodiscard]] double logicDueIn() const;
  /** Runs one frame now: tests, tools and benchmarks step frames one by one and never wait. */
  void step();
  /**
   * Runs one frame of the loop that runs by itself (`run`, the browser's animation frames):
   * after it the back end hears when the logic needs the next one (`Backend::logicDueIn`), so
   * a screen at rest may wait for it.
   */
  void loopStep();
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
