/** @file Move input: the pad's flags and their order under the input lock, held buttons, "U" and "N", the diamond
 * label. */
#include <string>

#include "engine/ui/Widgets.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Key;

class MoveInputTest : public LevelLoopTest {
 protected:
  engine::Button& padButton(const std::string& name) {
    engine::GameObject* o = world().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<engine::Button>();
  }
  /// Runs frames until the figure stands still and no pad step starts any more.
  void walkOut(int maxFrames = 600) {
    int steady = 0;
    for (int i = 0; i < maxFrames && steady < 3; ++i) {
      const int before = lc().Steps;
      eng->step();
      steady = (lc().Steps == before && atRest()) ? steady + 1 : 0;
    }
  }
};

TEST_F(MoveInputTest, PadButtonsSetTheirFlagOnPressAndClearItOnRelease) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().lockControlPad = true;  // only the flags are looked at here
  struct Case {
    const char* button;
    bool LevelControl::*flag;
  };
  const Case cases[] = {{"PadUp", &LevelControl::upButtonPress},
                        {"PadDown", &LevelControl::downButtonPress},
                        {"PadLeft", &LevelControl::leftButtonPress},
                        {"PadRight", &LevelControl::rightButtonPress}};
  for (const Case& c : cases) {
    engine::Button& b = padButton(c.button);
    b.Press();
    EXPECT_TRUE(lc().*c.flag) << c.button;
    for (const Case& other : cases)
      if (other.flag != c.flag) {
        EXPECT_FALSE(lc().*other.flag) << c.button << " set " << other.button;
      }
    b.Release();
    EXPECT_FALSE(lc().*c.flag) << c.button;
  }
}

TEST_F(MoveInputTest, HeldPadButtonWalksCellAfterCellUntilTheWallAndReleaseLetsTheStepFinish) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  press(Key::Up);  // onto the empty top row
  padButton("PadRight").Press();
  walkOut();
  // Six cells to the wall, each step starting in the frame after the last one arrived.
  EXPECT_EQ(lc().StepsHistory, "URRRRRR");
  eng->runFrames(30);
  EXPECT_EQ(lc().Steps, 7);
  padButton("PadRight").Release();

  padButton("PadLeft").Press();
  eng->runFrames(2);  // the step has started
  padButton("PadLeft").Release();
  settle();
  eng->runFrames(30);
  EXPECT_EQ(lc().StepsHistory, "URRRRRRL");
  EXPECT_TRUE(atRest());
}

TEST_F(MoveInputTest, HeldPadWalksOneStepPerTwentyOneFrames) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  press(Key::Up);
  lc().RightButtonPress();
  // 2 units at 6 a second is 20 frames; the frame of arrival starts no step.
  const int frames = framesUntil([this] { return lc().Steps == 1 + 3; });
  EXPECT_NEAR(frames, 2 * 21 + 1, 2);
}

TEST_F(MoveInputTest, PadOrderRightLeftUpDownAndABlockedAttemptLetsTheNextTry) {
  struct Case {
    bool LevelControl::*first;
    bool LevelControl::*second;
    std::string history;  // after one frame with both held
    float facing;
  };
  // The figure starts with the wall on its left and open floor right, up and down.
  const Case cases[] = {
      // Right comes first and moves: up is skipped, the figure is no longer at rest.
      {&LevelControl::upButtonPress, &LevelControl::rightButtonPress, "R", 90},
      // Left is the wall: the figure turns left, then up moves it in the same frame.
      {&LevelControl::leftButtonPress, &LevelControl::upButtonPress, "U", 0},
      {&LevelControl::leftButtonPress, &LevelControl::downButtonPress, "D", 180},
      // Up before down.
      {&LevelControl::downButtonPress, &LevelControl::upButtonPress, "U", 0},
  };
  for (const Case& c : cases) {
    startWithBest({{1, kOpenRoom}}, 1, 4);
    lc().*c.first = true;
    lc().*c.second = true;
    eng->step();
    EXPECT_EQ(lc().StepsHistory, c.history);
    EXPECT_EQ(world().Find("Player")->transform().eulerAngles().y, c.facing) << c.history;
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
}

TEST_F(MoveInputTest, LockSilencesThePadAndAButtonHeldThroughItSteersOnceItClears) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().lockControlPad = true;
  lc().UpButtonPress();
  eng->runFrames(30);
  EXPECT_EQ(lc().Steps, 0);
  lc().lockControlPad = false;
  eng->step();
  EXPECT_EQ(lc().StepsHistory, "U");
}

TEST_F(MoveInputTest, AfterAHandMadeCompletionPadAndUndoAreStillAndNextWaitsForThePopup) {
  startWithBest({{1, kOpenRoom}, {2, kOnePush}}, 1, 4);
  press(Key::N);  // no popup: nothing
  EXPECT_EQ(lc().currentLevel, 1);
  play("rRRR");
  ASSERT_FALSE(figure().RunCompleted);

  press(Key::U);
  lc().UpButtonPress();
  eng->runFrames(30);
  lc().UpButtonRelease();
  EXPECT_EQ(lc().StepsHistory, "RSSS");
  press(Key::N);  // the celebration has not opened the popup yet
  EXPECT_EQ(lc().currentLevel, 1);

  ASSERT_GT(framesUntil([this] { return popupOpen(ui().Msg_LevelCompleted); }), 0);
  press(Key::N);
  EXPECT_FALSE(popupOpen(ui().Msg_LevelCompleted));
  EXPECT_EQ(lc().currentLevel, 2);
  EXPECT_EQ(settings->SelectedLevel, 2);
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  EXPECT_FALSE(lc().lockControlPad);
}

TEST_F(MoveInputTest, DiamondLabelShowsTheBalanceEveryFrameWhileInPlay) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  EXPECT_EQ(lc().CoinText->text, "10");
  lc().coins = 42;
  eng->step();
  EXPECT_EQ(lc().CoinText->text, "42");
  lc().IsGameMode = false;
  lc().coins = 7;
  eng->step();
  EXPECT_EQ(lc().CoinText->text, "42");
}

}  // namespace
}  // namespace quillon::testing
