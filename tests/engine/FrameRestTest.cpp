/** @file When a frame loop at rest may wait and how long, the step of the frame that ends the wait, and what the
 * objects say is due. */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/FrameRest.hpp"
#include "engine/Input.hpp"
#include "engine/MainThread.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/RepeatingTimer.hpp"
#include "engine/Time.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::engine::testing {
namespace {

// Checks FrameRest alone with plain numbers, then the engine's own answer to when its logic is
// next due. The loop hands afterFrame the seconds until logic and picture are due, waits for
// waitFor, and passes the time that went by to step. Zero means a frame is needed at once,
// infinity that nothing is due until input comes. The world tests usually step the engine before
// asking, since a newly created object is itself a reason for a frame.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FrameRest, WaitsForTheEarlierOfLogicAndPictureUnlessInputIsHeldBack) {
  struct Case {
    std::string what;
    double logicIn, pictureIn;
    bool heldBack;
    double wait;
  };
  const Case cases[] = {
      {"something moves", 0, 0, false, 0},
      {"the logic runs every frame under a still dance", 0, 0.2, false, 0},
      {"a dance alone", kInf, 0.2, false, 0.2},
      {"a timer before the dance", 0.05, 0.2, false, 0.05},
      {"nothing due at all", kInf, kInf, false, kInf},
      {"a release spread over two frames", kInf, kInf, true, 0},
  };
  for (const Case& c : cases) {
    FrameRest rest;
    rest.afterFrame(c.logicIn, c.pictureIn, c.heldBack);
    // The nearer of the two times wins: logic in 0.05 s and picture in 0.2 s give a wait of 0.05.
    // Held-back input gives 0 even when both are infinite, because the release still has to be
    // delivered in the next frame.
    EXPECT_EQ(rest.waitFor(), c.wait) << c.what;
  }
}

TEST(FrameRest, TheTimeWaitedOnPurposeCountsWholeAndOnlyAStallOnTopIsCut) {
  struct Case {
    std::string what;
    double wait, elapsed, step;
  };
  const Case cases[] = {
      {"a frame at the display's pace", 0, 1.0 / 60, 1.0 / 60},
      {"a stall without a wait", 0, 2.0, FrameRest::kMaxStall},
      {"two frames at once", 0, 0, FrameRest::kMinStep},
      {"the dance's wait, ended on time", 0.2, 0.203, 0.203},
      {"the wait ended early by a tap", 0.2, 0.07, 0.07},
      {"input after a long rest", kInf, 42.5, 42.5},
      {"a stall past the wait", 0.2, 3.2, 0.2 + FrameRest::kMaxStall},
  };
  for (const Case& c : cases) {
    FrameRest rest;
    rest.afterFrame(c.wait, kInf, false);
    // Elapsed time counts up to the wait plus kMaxStall: 0.203 s after a wait of 0.2 stays whole,
    // while 3.2 s is cut to 0.2 + kMaxStall. An infinite wait cuts nothing, so 42.5 stays 42.5,
    // and an elapsed time of 0 is raised to kMinStep.
    EXPECT_NEAR(rest.step(c.elapsed), c.step, 1e-12) << c.what;
  }
}

// A component that does its work in Update, as most of the game's do.
struct Busy : Component {
  void Update() override { ++calls; }
  int calls = 0;
};
// One whose Update follows the frame's time only, and says so.
struct Calm : Component {
  void Update() override { seconds += Time::deltaTime(); }
  // Without this answer its Update would ask for a frame each time, as Busy's does.
  [[nodiscard]] bool atRest() const override { return true; }
  double seconds = 0;
};

// The coroutine keeps a reference to done, so the caller's bool must outlive the routine.
Routine waitSeconds(double s, bool& done) {
  co_await WaitSeconds{s};
  done = true;
}
Routine waitFrames(bool& done) {
  co_await NextFrame{};
  co_await NextFrame{};
  done = true;
}
Routine waitUntil(bool& flag) {
  co_await WaitUntil{[&flag] { return flag; }};
}
Routine waitForChild(double s, bool& done) {
  // Lives in this coroutine's frame, so the child's reference to it holds while the child is
  // awaited.
  bool inner = false;
  co_await waitSeconds(s, inner);
  done = true;
}

class WorldRest : public EngineTest {};

TEST_F(WorldRest, AWorldOfPlainComponentsNeedsNoFrameUntilInputComes) {
  world().Create("Plain").AddComponent<Component>();
  world().Create("Calm").AddComponent<Calm>();
  engine->step();
  EXPECT_EQ(world().restUntil(), kInf);
  EXPECT_EQ(engine->logicDueIn(), kInf);
}

TEST_F(WorldRest, AComponentWithItsOwnUpdateNeedsEveryFrameUnlessHiddenOrDisabled) {
  GameObject& o = world().Create("Busy");
  Busy& busy = o.AddComponent<Busy>();
  engine->step();
  EXPECT_EQ(engine->logicDueIn(), 0);
  // Toggled without a step in between: the answer follows the current state, not that of the last
  // frame.
  busy.enabled = false;
  EXPECT_EQ(engine->logicDueIn(), kInf);
  busy.enabled = true;
  o.SetActive(false);
  EXPECT_EQ(engine->logicDueIn(), kInf);
}

TEST_F(WorldRest, AParticleSystemNeedsFramesWhilePlayingOrHoldingParticlesOnly) {
  ParticleSystem& ps = world().Create("Sparks").AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.startLifetime = {0.5f, 0.5f};
  engine->step();
  ASSERT_FALSE(ps.isPlaying());
  EXPECT_EQ(engine->logicDueIn(), kInf);
  ps.Emit(3);
  EXPECT_EQ(engine->logicDueIn(), 0) << "a burst asked for";
  // Ten frames of 1/60 s are about 0.17 s, inside the 0.5 s lifetime; the forty below bring it to
  // about 0.83 s, past the end of the burst.
  engine->runFrames(10);
  ASSERT_GT(ps.particleCount(), 0);
  EXPECT_EQ(engine->logicDueIn(), 0) << "particles live";
  engine->runFrames(40);
  ASSERT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(engine->logicDueIn(), kInf) << "all gone";
  ps.Play();
  EXPECT_EQ(engine->logicDueIn(), 0);
}

TEST_F(WorldRest, AnObjectNotYetStartedOrASceneLoadPendingNeedsTheNextFrame) {
  engine->step();
  world().Create("Late").AddComponent<Component>();
  EXPECT_EQ(engine->logicDueIn(), 0) << "a new object joins and starts in the next frame";
  engine->step();
  EXPECT_EQ(engine->logicDueIn(), kInf);
  World::RegisterScene("Rest-Empty", [](World&) {});
  world().LoadScene("Rest-Empty");
  EXPECT_EQ(engine->logicDueIn(), 0);
  engine->step();
  EXPECT_EQ(engine->logicDueIn(), kInf);
  // Registration is static, not tied to this world, so the name is taken back before other tests
  // run.
  World::UnregisterScene("Rest-Empty");
}

TEST_F(WorldRest, RoutinesAreDueAtTheEndOfTheirWaitOrEveryFrame) {
  struct Case {
    std::string what;
    Routine (*start)(bool&);
    double dueIn;  // from the frame that started it; 0: every frame
  };
  const Case cases[] = {
      {"seconds", [](bool& d) { return waitSeconds(1.5, d); }, 1.5},
      {"a child waiting seconds", [](bool& d) { return waitForChild(0.75, d); }, 0.75},
      {"frames", [](bool& d) { return waitFrames(d); }, 0},
      {"a condition", [](bool& d) { return waitUntil(d); }, 0},
  };
  for (const Case& c : cases) {
    GameObject& o = world().Create(c.what);
    Component& owner = o.AddComponent<Component>();
    engine->step();
    bool done = false;
    owner.StartRoutine(c.start(done));
    EXPECT_NEAR(engine->logicDueIn(), c.dueIn, 1e-6) << c.what;
    // The routine refers to done, which ends with this round of the loop, so its owner is
    // destroyed and a step run first. That also leaves nothing due when the next case starts.
    world().Destroy(o);
    engine->step();
  }
}

TEST_F(WorldRest, ARoutineWaitingSecondsEndsInTheFirstFrameAtTheTimeItIsDueAt) {
  Component& owner = world().Create("Owner").AddComponent<Component>();
  engine->step();
  bool done = false;
  owner.StartRoutine(waitSeconds(0.5, done));
  // The wait of 0.5 s is thirty frames of 1/60 s: the loop below runs twenty-nine of them and the
  // single step after it is the thirtieth. The margin of 1e-6 absorbs rounding in the summed time.
  const double at = Time::time() + engine->logicDueIn();
  // A loop that woke any earlier would find it still waiting; the first frame at that time ends it.
  while (Time::time() + 1.0 / 60 < at - 1e-6) {
    engine->step();
    ASSERT_FALSE(done) << Time::time();
  }
  engine->step();
  EXPECT_TRUE(done);
  EXPECT_EQ(engine->logicDueIn(), kInf);
}

TEST_F(WorldRest, ARepeatingTimerIsDueAtItsNextCallNotEveryFrame) {
  Component& owner = world().Create("Owner").AddComponent<Component>();
  engine->step();
  RepeatingTimer timer = RepeatingTimer::Start(
      owner, [] {}, 0.25, 0.5);
  EXPECT_NEAR(engine->logicDueIn(), 0.25, 1e-6);
  engine->runFrames(15);  // past the first call at 0.25 s
  EXPECT_EQ(timer.ticks(), 1);
  // The extra 1/60 is the frame stepped before the timer was started.
  EXPECT_NEAR(Time::time() + engine->logicDueIn(), 0.25 + 0.5 + 1.0 / 60, 1e-6) << "its next call";
  // A cancelled timer's routine ends at the time it would have called next; then nothing is due.
  timer.Cancel();
  // The 0.5 s to the cancelled call is thirty frames; one more is to spare.
  engine->runFrames(31);
  EXPECT_EQ(timer.ticks(), 1);
  EXPECT_EQ(engine->logicDueIn(), kInf);
}

TEST_F(WorldRest, PostedWorkAndInputKeepTheLoopAwake) {
  engine->step();
  MainThread::PostAfter(2, [] {});
  EXPECT_EQ(engine->logicDueIn(), 0) << "work posted since the last frame is seen in the next";
  engine->step();
  EXPECT_NEAR(engine->logicDueIn(), 2, 1e-6) << "its delay counts from that frame";
  // Drops the delayed call, which would otherwise still be due and hide the final infinity.
  MainThread::reset();
  Input::pressKey(Key::Right);
  EXPECT_EQ(engine->logicDueIn(), 0) << "a held key walks";
  Input::releaseKey(Key::Right);
  EXPECT_EQ(engine->logicDueIn(), 0) << "the frame after a release";
  Input::beginFrame();
  EXPECT_EQ(engine->logicDueIn(), kInf);
}

}  // namespace
}  // namespace quillon::engine::testing
