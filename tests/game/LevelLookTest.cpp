/** @file What the level scene states for drawing: a crate on its target lights up, the room gets its floor, the figure
 * its pose. */
#include "engine/Animator.hpp"
#include "engine/MeshRenderer.hpp"
#include "game/FigureLook.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Key;
using engine::PoseState;

// Each test plays the same small board. The '$' in row 1 is one push away from the only '.', and
// the '*' in row 2 gives a box that is on its target from the start, so that single push covers
// both targets.
class LevelLookTest : public GameSceneTest {
 protected:
  // The pack has to be in place and the resource root set before startLevel, since the level start
  // reads the pack.
  void SetUp() override {
    writePack(scratch / "assets", {{1, {{"########", "#@$.   #", "#     *#", "########"}, "rr"}}});
    engine::Resources::SetRoot(scratch / "assets");
    startLevel(1);
  }
  // The index follows the order of building, row by row: 0 is the '$' box and 1 the '*' box. A
  // restart replaces the boxes, so a reference must not be kept across one.
  engine::MeshRenderer& box(int i) {
    return *world().FindAllWithTag("box")[static_cast<size_t>(i)]->GetComponent<engine::MeshRenderer>();
  }
};

TEST_F(LevelLookTest, ACrateLightsUpInTheTargetsColourWhileItStandsOnIt) {
  const engine::Color target = world().FindWithTag("target")->GetComponent<engine::MeshRenderer>()->color;
  EXPECT_EQ(box(0).highlight, 0);
  EXPECT_EQ(box(1).highlight, 1) << "built standing on its target";
  EXPECT_EQ(box(1).highlightColor, target);
  press(Key::Right);
  EXPECT_EQ(box(0).highlight, 1) << "pushed onto the target";
  EXPECT_EQ(box(0).highlightColor, target);
  press(Key::Right);
  EXPECT_EQ(box(0).highlight, 0) << "pushed off it again";
}

TEST_F(LevelLookTest, TheRoomsCellsGetOneFloorTileEachAndARestartLaysThemAfresh) {
  ASSERT_EQ(named("room").size(), 12u);  // the 6 x 2 cells inside the walls
  for (engine::GameObject* tile : world().FindAllWithTag("room")) {
    const auto* r = tile->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->batched);
    EXPECT_NEAR(tile->transform().position().y, world().FindWithTag("wall")->transform().position().y - 1, 0.01);
  }
  lc().RestartLevel();
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  // One more frame lets the old tiles go; counted earlier, they could stand beside the twelve new
  // ones.
  eng->step();
  EXPECT_EQ(named("room").size(), 12u);
}

TEST_F(LevelLookTest, TheFiguresPoseFollowsItsMoves) {
  auto& pose = world().Find("Player")->GetComponent<engine::MeshRenderer>()->pose;
  eng->step();
  EXPECT_EQ(pose.state, PoseState::Idle);
  // A tap and a single frame catch the figure in the middle of its glide. press() would run on
  // until it is at rest, and the walking pose would be over.
  backend->tapKey(Key::Down);
  eng->step();
  EXPECT_EQ(pose.state, PoseState::Walk);
  settle();
  // The pose changes in the frame after the arrival, so settling alone is not enough.
  eng->step();
  EXPECT_EQ(pose.state, PoseState::Idle);
  // This brings the figure back to row 1, left of the box, so the next Right is a push and not a
  // walk.
  press(Key::Up);
  backend->tapKey(Key::Right);
  eng->step();
  EXPECT_EQ(pose.state, PoseState::Push);
  settle();
  eng->step();
  EXPECT_EQ(pose.state, PoseState::Dance) << "the push solved the level";
}

// The flags can be on together, so the order decides: walk and push give Push, and all three give
// Dance.
TEST(FigureLook, FlagsChooseTheStateDanceOverPushOverWalk) {
  struct Case {
    bool walk, push, dance;
    PoseState state;
  };
  for (Case c : {Case{false, false, false, PoseState::Idle}, Case{true, false, false, PoseState::Walk},
                 Case{true, true, false, PoseState::Push}, Case{false, true, false, PoseState::Push},
                 Case{true, true, true, PoseState::Dance}, Case{false, false, true, PoseState::Dance}})
    EXPECT_EQ(FigureLook::stateFrom(c.walk, c.push, c.dance), c.state) << c.walk << c.push << c.dance;
}

}  // namespace
}  // namespace quillon::testing
