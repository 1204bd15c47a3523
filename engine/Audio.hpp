/** @file The audio device interface the back ends implement: voices started, stopped and tuned. */
#pragma once

#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * How a positioned voice grows quieter with distance from the listener. Both back ends use
 * AudioRollOff::gain so that a test of the headless one says what the window one does.
 */
enum class RollOff {
  Logarithmic,  ///< full volume up to minDistance, then minDistance / distance, level beyond maxDistance
  Linear,       ///< full volume up to minDistance, falling in a straight line to 0 at maxDistance
};

/** What one voice plays. `clip` is a resource name (a .wav or .ogg under assets/). */
struct AudioPlayParams {
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  float spatialBlend = 0;  ///< 0 = flat, 1 = fully positioned
  Vec3 position{};
  float minDistance = 1;
  float maxDistance = 500;
  RollOff rollOff = RollOff::Logarithmic;
};

/** Voice ids are positive; 0 means "nothing is playing". */
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int play(const AudioPlayParams& params) = 0;
  virtual void stop(int voice) = 0;
  [[nodiscard]] virtual bool isPlaying(int voice) const = 0;
  virtual void setVolume(int voice, float volume) = 0;
  virtual void setPitch(int /*voice*/, float /*pitch*/) {}
  virtual void setPosition(int /*voice*/, Vec3 /*position*/) {}
  /** Where the listener stands (the camera), for positioned voices. */
  virtual void setListener(Vec3 /*position*/) {}
  /** Once per frame, after the logic, with the frame's time. */
  virtual void update(float /*dt*/) {}
  /**
   * The clips started so far, in order, where the device keeps that record (the headless one
   * does, for tests and the driver's snapshot); empty elsewhere.
   */
  [[nodiscard]] virtual std::vector<std::string> played() const { return {}; }
};

}  // namespace quillon::engine
