/** @file The diamond's glide to its meter and the bonus sign's buttons. */
#include "progress/FlyToMeter.hpp"

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "progress/BonusDiamond.hpp"

namespace quillon {
namespace {

// Drives the glide through a headless engine with a fixed frame time, so positions after a step
// can be worked out by hand. Each step covers the fraction f of the distance left, with f being
// 1.5 times the frame time and at most 1. From the origin, 0.15 of (10, -20, 40) gives (1.5, -3,
// 6). The last test calls the sign's buttons directly and needs no frames.
TEST(FlyToMeterTest, CoversOnePointFiveTimesTheFrameTimeOfWhatRemainsInEachAxis) {
  engine::Engine eng(std::make_unique<engine::HeadlessBackend>(0.1));  // f = 0.15
  engine::GameObject& meter = eng.world().Create("Meter");
  meter.transform().setPosition({10, -20, 40});
  engine::GameObject& diamond = eng.world().Create("Diamond");
  auto& fly = diamond.AddComponent<FlyToMeter>();
  fly.meter = &meter;
  eng.step();
  engine::Vec3 p = diamond.transform().position();
  EXPECT_NEAR(p.x, 1.5, 1e-4);
  EXPECT_NEAR(p.y, -3.0, 1e-4);
  EXPECT_NEAR(p.z, 6.0, 1e-4);
  eng.step();
  p = diamond.transform().position();
  // The second step takes its share of the remaining 8.5, not of the original 10, and reaches
  // 2.775.
  EXPECT_NEAR(p.x, 1.5 + 8.5 * 0.15, 1e-4);
  eng.runFrames(200);
  p = diamond.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-3);
  EXPECT_NEAR(p.z, 40, 1e-3);
}

TEST(FlyToMeterTest, ALongFrameStopsAtTheMeterAndNoMeterMeansNoMove) {
  // Without the clamp, y would go from 0 to 15, well past the meter at 5.
  engine::Engine eng(std::make_unique<engine::HeadlessBackend>(2.0));  // f would be 3: clamped to 1
  engine::GameObject& meter = eng.world().Create("Meter");
  meter.transform().setPosition({4, 5, 6});
  engine::GameObject& diamond = eng.world().Create("Diamond");
  diamond.AddComponent<FlyToMeter>().meter = &meter;
  engine::GameObject& still = eng.world().Create("Still");
  still.transform().setPosition({1, 1, 1});
  still.AddComponent<FlyToMeter>();
  eng.step();
  EXPECT_NEAR(diamond.transform().position().y, 5, 1e-5);
  EXPECT_NEAR(still.transform().position().x, 1, 1e-6);
}

TEST(BonusDiamondTest, OpenShowsAndCloseHidesItsOwnObject) {
  engine::Engine eng(std::make_unique<engine::HeadlessBackend>());
  engine::GameObject& sign = eng.world().Create("Sign");
  auto& bonus = sign.AddComponent<BonusDiamond>();
  bonus.Close();
  EXPECT_FALSE(sign.activeSelf());
  bonus.Open();
  EXPECT_TRUE(sign.activeSelf());
}

}  // namespace
}  // namespace quillon
