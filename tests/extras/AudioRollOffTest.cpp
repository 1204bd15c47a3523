/** @file Distance roll-off curves of positioned voices. */
#include <gtest/gtest.h>

#include "engine/AudioRollOff.hpp"

namespace quillon::engine {
namespace {

// Checks the gain of a voice by its distance from the listener, first for the bare curves and then
// for the blend between flat and positioned sound.
TEST(AudioRollOffTest, CurvesByDistance) {
  struct Case {
    RollOff mode;
    float min, max, distance, gain;
  };
  // Logarithmic is min / distance, with distance held at max: 1 / 4 = 0.25, and 2 / 10 = 0.2 at
  // distance 20. Linear is (11 - 6) / (11 - 1) = 0.5. Equal limits and a zero minimum must give 1,
  // not a division by zero.
  const Case cases[] = {
      {RollOff::Logarithmic, 1, 500, 0.5f, 1},    {RollOff::Logarithmic, 1, 500, 4, 0.25f},
      {RollOff::Logarithmic, 2, 10, 20, 0.2f},    {RollOff::Linear, 1, 11, 6, 0.5f},
      {RollOff::Linear, 1, 11, 11, 0},            {RollOff::Linear, 1, 11, 30, 0},
      {RollOff::Linear, 5, 5, 5, 1},              {RollOff::Logarithmic, 0, 100, 0, 1},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(AudioRollOff::gain(k.mode, k.min, k.max, k.distance), k.gain, 1e-6f)
        << static_cast<int>(k.mode) << " " << k.distance;
}

TEST(AudioRollOffTest, SpatialBlendMixesFlatAndPositioned) {
  AudioPlayParams v;
  v.position = {0, 0, 10};
  v.rollOff = RollOff::Linear;
  v.minDistance = 0;
  v.maxDistance = 20;
  v.spatialBlend = 0;
  EXPECT_FLOAT_EQ(AudioRollOff::gain(v, {0, 0, 0}), 1);
  v.spatialBlend = 1;
  EXPECT_NEAR(AudioRollOff::gain(v, {0, 0, 0}), 0.5f, 1e-3f);
  // Half flat and half positioned: 0.5 * 1 + 0.5 * 0.5 = 0.75.
  v.spatialBlend = 0.5f;
  EXPECT_NEAR(AudioRollOff::gain(v, {0, 0, 0}), 0.75f, 1e-3f);
}

}  // namespace
}  // namespace quillon::engine
