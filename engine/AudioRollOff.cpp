/** @file Distance roll-off curves. */
#include "engine/AudioRollOff.hpp"

#include <algorithm>

namespace quillon::engine {

float AudioRollOff::gain(RollOff mode, float minDistance, float maxDistance, float distance) {
  // A zero or negative minimum would make the logarithmic curve divide by zero; treat it as a
  // tiny sphere of full volume instead.
  const float lo = std::max(minDistance, 1e-3f);
  const float hi = std::max(maxDistance, lo);
  if (distance <= lo) return 1;
  if (mode == RollOff::Linear) {
    if (distance >= hi) return 0;
    return (hi - distance) / (hi - lo);
  }
  // Logarithmic: the inverse-distance law, which stops falling at the maximum distance.
  return lo / std::min(distance, hi);
}

float AudioRollOff::gain(const AudioPlayParams& voice, Vec3 listener) {
  const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
  const float curve = gain(voice.rollOff, voice.minDistance, voice.maxDistance, Vec3::distance(voice.position, listener));
  return (1 - blend) + blend * curve;
}

}  // namespace quillon::engine
