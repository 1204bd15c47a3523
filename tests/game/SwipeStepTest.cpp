/** @file Swipes over the level scene step the figure as one arrow press each, under the same locks. */
#include <vector>

#include "engine/ScreenQuery.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "screens/UI_Level.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Vec2;

class SwipeStepTest : public GameSceneTest {
 protected:
  void SetUp() override {
    startLevel(1);  // "# @$ .#": a box right of the figure, open floor below
    eng->runFrames(30);
  }
  /// A finger from `from` by `by` (screen pixels, y up), in a few moves; then frames until rest.
  void swipe(Vec2 from, Vec2 by, bool wait = true) {
    std::vector<Vec2> path;
    for (int i = 0; i <= 4; ++i) path.push_back({from.x + by.x * i / 4.0f, from.y + by.y * i / 4.0f});
    backend->touchGesture(path);
    for (size_t i = 0; i < path.size() + 3; ++i) eng->step();  // the end of the touch, then the step it asked for
    if (!wait) return;
    settle();
    eng->step();  // a step remembered during the glide starts in the frame after it
    settle();
  }
};

TEST_F(SwipeStepTest, ASwipeIsOneStepAlongItsLongerTravel) {
  struct Case {
    Vec2 by;
    const char* history;
  };
  // Down walks, right pushes; a diagonal goes the way it travelled further.
  for (const Case& c : {Case{{0, -300}, "D"}, Case{{40, 200}, "DU"}, Case{{300, 90}, "DUS"}}) {
    swipe({900, 500}, c.by);
    EXPECT_EQ(lc().StepsHistory, c.history) << c.by.x << "," << c.by.y;
  }
}

TEST_F(SwipeStepTest, ATapOrAShortDragIsNoStep) {
  // A tap on a floor cell walks there, so the tap lands on a wall, where it can only refuse.
  const engine::Camera* camera = engine::ScreenQuery::MainCamera();
  ASSERT_NE(camera, nullptr);
  swipe(engine::ScreenQuery::WorldToScreenPoint(*camera, lc().cellPosition(0, 3)), {0, 0});
  swipe({900, 500}, {60, -100});
  EXPECT_EQ(lc().Steps, 0);
}

TEST_F(SwipeStepTest, ASwipeDuringAGlideIsPlayedWhenTheGlideEnds) {
  swipe({900, 500}, {0, -300}, false);
  ASSERT_FALSE(figure().isAtRest());
  swipe({900, 500}, {0, 300});
  EXPECT_EQ(lc().StepsHistory, "DU");
}

TEST_F(SwipeStepTest, NoSwipeMovesTheFigureBehindAnOpenPopup) {
  UI_Level::control->OpenSettings();
  eng->step();
  swipe({900, 500}, {0, -300});
  EXPECT_EQ(lc().Steps, 0);
}

}  // namespace
}  // namespace quillon::testing
