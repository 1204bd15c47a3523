/** @file Repeating timers: first delay, calls that keep to frame time, cancelling, and dying with the owner. */
#include <gtest/gtest.h>

#include "engine/GameObject.hpp"
#include "engine/RepeatingTimer.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::engine {
namespace {

class Owner : public Component {};

class RepeatingTimerTest : public testing::EngineTest {
 protected:
  Owner& owner() {
    if (!owner_) {
      owner_ = &world().Create("Owner").AddComponent<Owner>();
      engine->step();
    }
    return *owner_;
  }
  Owner* owner_ = nullptr;
};

TEST_F(RepeatingTimerTest, CallsKeepToFrameTimeNotToFrames) {
  struct Case {
    double delay, interval;
    int frames;
    long expected;
  };
  const Case cases[] = {
      {0.01, 0.01, 60, 100},  // shorter than a frame: several calls per frame, 100 a second
      {0.5, 0.25, 60, 3},     // at 0.5, 0.75 and 1.0 s
      {0.0, 0.0, 10, 10},     // no interval: once per frame
      {2.0, 0.1, 60, 0},      // not yet
  };
  for (const Case& k : cases) {
    long calls = 0;
    RepeatingTimer t = RepeatingTimer::Start(owner(), [&] { ++calls; }, k.delay, k.interval);
    engine->runFrames(k.frames);
    EXPECT_NEAR(static_cast<double>(calls), static_cast<double>(k.expected), 1.0) << k.delay << " " << k.interval;
    EXPECT_EQ(t.ticks(), calls);
    t.Cancel();
    engine->step();
  }
}

TEST_F(RepeatingTimerTest, ACallThatCancelsItsTimerIsTheLastEvenWithinAFrame) {
  long calls = 0;
  RepeatingTimer t;
  t = RepeatingTimer::Start(owner(), [&] {
    if (++calls == 4) t.Cancel();
  }, 0.001, 0.001);  // about 16 due per frame
  engine->runFrames(5);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(t.running());
}

TEST_F(RepeatingTimerTest, TheTimerGoesWithItsOwner) {
  long calls = 0;
  RepeatingTimer t = RepeatingTimer::Start(owner(), [&] { ++calls; }, 0, 0.05);
  engine->runFrames(6);
  EXPECT_TRUE(t.running());
  long before = calls;
  world().Destroy(owner().gameObject());
  engine->runFrames(30);
  EXPECT_FALSE(t.running());
  EXPECT_LE(calls, before + 1);
}

TEST_F(RepeatingTimerTest, AnEmptyTimerIsHarmless) {
  RepeatingTimer t;
  EXPECT_FALSE(t.running());
  t.Cancel();
  EXPECT_EQ(t.ticks(), 0);
}

}  // namespace
}  // namespace quillon::engine
