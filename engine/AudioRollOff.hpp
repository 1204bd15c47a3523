/** @file How loud a positioned voice is at a distance from the listener, shared by every back end. */
#pragma once

#include "engine/Audio.hpp"

namespace quillon::engine {

/**
 * The distance gain of a voice, 0 to 1, before its own volume. A flat voice (`spatialBlend`
 * 0) is not attenuated at all; a fully positioned one (`spatialBlend` 1) gets the roll-off
 * curve; values between blend the two.
 */
class AudioRollOff {
 public:
  [[nodiscard]] static float gain(RollOff mode, float minDistance, float maxDistance, float distance);
  [[nodiscard]] static float gain(const AudioPlayParams& voice, Vec3 listener);
};

}  // namespace quillon::engine
