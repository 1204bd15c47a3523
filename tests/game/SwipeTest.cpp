/** @file The swipe display: direction labels from a touch's start and end. */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/swipDetect.hpp"
#include "scenes/GameHud.hpp"
#include "tests/engine/EngineFixture.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon {
namespace {

using engine::Vec2;

class SwipeTest : public engine::testing::EngineTest {
 protected:
  SwipeTest() {
    log1 = &world().Create("Log1").AddComponent<engine::Text>();
    log2 = &world().Create("Log2").AddComponent<engine::Text>();
    swipe = &world().Create("Swipe").AddComponent<swipDetect>();
    swipe->minSwipeDistX = 100;
    swipe->minSwipeDistY = 80;
    swipe->Log1 = log1;
    swipe->Log2 = log2;
  }
  void gesture(const std::vector<Vec2>& path) {
    backend->touchGesture(path);
    engine->runUntil([&] { return backend->idle(); }, 200);
    engine->runFrames(2);
  }
  engine::Text* log1 = nullptr;
  engine::Text* log2 = nullptr;
  swipDetect* swipe = nullptr;
};

TEST_F(SwipeTest, LabelsByTravelBeyondTheLeastDistance) {
  struct Case {
    Vec2 from, to;
    std::string log1, log2;
  };
  const Case cases[] = {
      {{500, 300}, {500, 400}, "Up", ""},  // y grows upwards on screen
      {{500, 400}, {500, 300}, "Down", ""}, {{500, 300}, {620, 300}, "", "Right"},
      {{620, 300}, {500, 300}, "", "Left"}, {{500, 300}, {610, 390}, "Up", "Right"},  // diagonal: both labels
      {{500, 300}, {600, 380}, "", ""},  // exactly the least distance is not enough
      {{500, 300}, {540, 330}, "", ""},  // a tap-like touch
  };
  for (const Case& c : cases) {
    log1->text.clear();
    log2->text.clear();
    gesture({c.from, c.to});
    EXPECT_EQ(log1->text, c.log1) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    EXPECT_EQ(log2->text, c.log2) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
}

TEST_F(SwipeTest, MeasuresFromWhereTheTouchBegan) {
  gesture({{100, 100}, {300, 100}, {300, 100}});
  EXPECT_EQ(log2->text, "Right");
  EXPECT_EQ(swipe->startPos.x, 100);
  // A later touch starting elsewhere measures from its own start.
  gesture({{900, 100}, {850, 100}});
  EXPECT_EQ(log2->text, "Right");  // 50 pixels: too short, label kept
}

TEST_F(SwipeTest, WithoutLabelsTheSwipeIsStillRead) {
  swipe->Log1 = nullptr;
  swipe->Log2 = nullptr;
  gesture({{120, 140}, {400, 400}});
  EXPECT_EQ(swipe->startPos.x, 120);
  EXPECT_EQ(swipe->startPos.y, 140);
}

class SwipeOnThePadTest : public testing::GameSceneTest {};

// A phone player's finger: down on a pad button, held until the figure sets off, then slid
// away in that direction. The pad walks exactly one step and the swipe display reads the slide,
// as a snapshot shows it.
TEST_F(SwipeOnThePadTest, ASwipeFromAPadButtonWalksOneStepAndItsDirectionShows) {
  startLevel(1);
  struct Case {
    const char* pad;
    Vec2 slide;
    const char* label;
    const char* text;
  };
  const Case cases[] = {{"PadDown", {0, -160}, "SwipeLog1", "\"Down\""},
                        {"PadUp", {0, 160}, "SwipeLog1", "\"Up\""},
                        {"PadRight", {160, 0}, "SwipeLog2", "\"Right\""}};
  int steps = 0;
  for (const Case& c : cases) {
    engine::GameObject* pad = world().Find(c.pad);
    ASSERT_NE(pad, nullptr) << c.pad;
    const Vec2 from = pad->GetComponent<engine::RectTransform>()->screenRect().center();
    // Held for five frames: the step has begun, and it lasts longer than that.
    backend->touchGesture({from, from, from, from, from, from + c.slide * 0.5f, from + c.slide});
    eng->runUntil([&] { return backend->idle(); }, 60);
    settle();
    EXPECT_EQ(lc().Steps, ++steps) << c.pad;
    engine::Json j = engine::Json::object();
    scenes::addHudSnapshot(j, world());
    const engine::Json* shown = j["labels"].find(c.label);
    ASSERT_NE(shown, nullptr) << c.label;
    EXPECT_EQ(shown->dump(), c.text) << c.pad;
  }
  EXPECT_EQ(lc().StepsHistory, "DUS");  // the last one pushed the box
}

}  // namespace
}  // namespace quillon
