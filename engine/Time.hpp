/** @file The frame clock: every component and routine reads time from here, never from the system. */
#pragma once

#include <cstdint>

namespace quillon::engine {

/**
 * Frame time, sampled once per frame by the frame loop so that every component and routine
 * sees the same "now". The headless back end steps exactly 1/60 s, which makes every run
 * deterministic; the window back end hands out the measured frame time.
 */
class Time {
 public:
  /** Seconds since the previous frame. */
  [[nodiscard]] static float deltaTime() { return delta_; }
  /** Seconds since the engine started, at the start of this frame. */
  [[nodiscard]] static double time() { return time_; }
  /** Frames begun since the engine started (the first frame is 1). */
  [[nodiscard]] static std::int64_t frameCount() { return frame_; }

  /** Frame loop only: begins a frame of `dt` seconds. */
  static void advance(double dt) {
    delta_ = static_cast<float>(dt);
    time_ += dt;
    ++frame_;
  }
  /** Frame loop only: back to zero (a new engine instance). */
  static void reset() {
    delta_ = 0;
    time_ = 0;
    frame_ = 0;
  }

 private:
  static inline float delta_ = 0;
  static inline double time_ = 0;
  static inline std::int64_t frame_ = 0;
};

}  // namespace quillon::engine
