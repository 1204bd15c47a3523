/** @file Routines: the frame on which each wait ends, nesting, and stopping. */
#include <vector>

#include "EngineFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"

namespace quillon::engine::testing {
namespace {

// Starts coroutines on a host component and steps the engine frame by frame, noting in marks when
// each body gets past a wait. A body runs inside StartRoutine up to its first wait; after that it
// is resumed by engine steps, and only while its object is alive and shown. The frame numbers
// expected follow from the headless step of 1/60 s.
class Host : public Component {};

class RoutineTest : public EngineTest {
 protected:
  // The base constructor has made the engine by the time this initializer runs, so world() can be
  // used here.
  Host& host = world().Create("host").AddComponent<Host>();
  std::vector<std::int64_t> marks;
};

TEST_F(RoutineTest, WaitSecondsEndsOnTheFirstFramePastIt) {
  struct Case {
    double seconds;
    std::int64_t frames;
  };
  // Started on frame 1; 0.1 s is six frames of 1/60 s, 1 s sixty.
  for (Case c : {Case{0.1, 6}, Case{1.0, 60}, Case{0.2, 12}, Case{0.0, 1}}) {
    marks.clear();
    engine->step();
    std::int64_t start = Time::frameCount();
    // The data comes in as parameters, not captures: the lambda object is gone after this
    // statement, while parameters are kept in the coroutine's own frame.
    host.StartRoutine([](std::vector<std::int64_t>& m, double s) -> Routine {
      co_await WaitSeconds(s);
      m.push_back(Time::frameCount());
    }(marks, c.seconds));
    engine->runUntil([&] { return !marks.empty(); }, 200);
    ASSERT_EQ(marks.size(), 1u);
    // A wait of 0 still takes one frame; it does not go on at once.
    EXPECT_EQ(marks[0] - start, c.frames) << c.seconds;
  }
}

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  engine->step();
  host.StartRoutine([](std::vector<std::int64_t>& m) -> Routine {
    m.push_back(Time::frameCount());
    co_await NextFrame();
    m.push_back(Time::frameCount());
    co_await NextFrame();
    m.push_back(Time::frameCount());
  }(marks));
  // Recorded before another step has run, so the first part of the body ran inside StartRoutine.
  EXPECT_EQ(marks, (std::vector<std::int64_t>{1}));
  engine->runFrames(3);
  // Three frames were run, but the body ended on frame 3, so the fourth adds nothing.
  EXPECT_EQ(marks, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
  auto child = [](std::vector<std::int64_t>& m) -> Routine {
    co_await WaitSeconds(0.1);
    m.push_back(10);
  };
  host.StartRoutine([](std::vector<std::int64_t>& m, auto makeChild) -> Routine {
    co_await makeChild(m);
    m.push_back(20);
  }(marks, child));
  // The child's 0.1 s is six frames, so after five neither body has moved on; the parent's 20 must
  // come after the child's 10.
  engine->runFrames(5);
  EXPECT_TRUE(marks.empty());
  engine->runFrames(2);
  EXPECT_EQ(marks, (std::vector<std::int64_t>{10, 20}));
}

TEST_F(RoutineTest, WaitUntilIsTestedEachFrame) {
  bool flag = false;
  host.StartRoutine([](bool& f, std::vector<std::int64_t>& m) -> Routine {
    co_await WaitUntil{[&f] { return f; }};
    m.push_back(Time::frameCount());
  }(flag, marks));
  engine->runFrames(3);
  EXPECT_TRUE(marks.empty());
  flag = true;
  engine->step();
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(RoutineTest, ARoutineMayStopAllRoutinesOfItsOwnerIncludingItself) {
  host.StartRoutine([](Host& h, std::vector<std::int64_t>& m) -> Routine {
    co_await NextFrame();
    // Stopping does not cut the body off at this line: it runs on to its next wait, which is why 1
    // is still recorded, and is not resumed from there.
    h.StopAllRoutines();
    m.push_back(1);
    co_await NextFrame();
    m.push_back(2);  // never reached
  }(host, marks));
  engine->runFrames(4);
  EXPECT_EQ(marks, (std::vector<std::int64_t>{1}));
  EXPECT_FALSE(host.HasRoutines());
}

TEST_F(RoutineTest, RoutinesDieWithTheirObject) {
  host.StartRoutine([](std::vector<std::int64_t>& m) -> Routine {
    for (;;) {
      co_await NextFrame();
      m.push_back(Time::frameCount());
    }
  }(marks));
  engine->runFrames(2);
  world().Destroy(host.gameObject());
  engine->runFrames(3);
  // Two marks from the two frames before Destroy, none from the three after it.
  EXPECT_EQ(marks.size(), 2u);
}

TEST_F(RoutineTest, RoutinesPauseWhileTheirObjectIsHidden) {
  host.StartRoutine([](std::vector<std::int64_t>& m) -> Routine {
    for (;;) {
      co_await NextFrame();
      m.push_back(Time::frameCount());
    }
  }(marks));
  // Hidden before the first wait could end, so the body never gets as far as its first mark.
  host.gameObject().SetActive(false);
  engine->runFrames(3);
  EXPECT_TRUE(marks.empty());
}

}  // namespace
}  // namespace quillon::engine::testing
