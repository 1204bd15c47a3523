/** @file Auto-solving: price by pack, the offer and its popups, payment, the playback's timing, the input lock, no
 * bonus. */
#include <string>

#include "engine/Log.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Key;

class AutoSolveTest : public LevelLoopTest {
 protected:
  /// Accepts the offer as its popup's button does, and returns the frames until the level's
  /// completion was handled (-1 if it never was).
  int acceptAndRunToCompletion() {
    lc().AutoSolving();
    return framesUntil([this] { return !figure().RunCompleted; });
  }
};

TEST_F(AutoSolveTest, PriceFollowsThePackAndIsLogged) {
  startWithBest({{1, kOnePush}}, 1, 1);
  const std::pair<std::int32_t, std::int32_t> cases[] = {{150, 1}, {151, 2}, {450, 3}, {600, 4}, {601, 5}, {750, 5}};
  for (const auto& [level, price] : cases) {
    engine::Log::Clear();
    lc().currentLevel = level;
    lc().CheckAutoSolvingNeedCoins();
    EXPECT_EQ(lc().AutoSolvingNeedCoins, price) << "level " << level;
    EXPECT_EQ(engine::Log::Texts(), std::vector<std::string>{std::to_string(price)});
  }
  // A number outside 1 to 750 keeps the price set before.
  lc().currentLevel = 751;
  lc().CheckAutoSolvingNeedCoins();
  EXPECT_EQ(lc().AutoSolvingNeedCoins, 5);
}

TEST_F(AutoSolveTest, OfferOpensTheNoDiamondPopupOrTheConfirmation) {
  struct Case {
    std::int32_t coins;
    bool confirm;
  };
  startWithBest({{301, kOpenRoom}}, 301, 4);
  ASSERT_EQ(lc().AutoSolvingNeedCoins, 3);
  for (const Case c : {Case{2, false}, Case{3, true}, Case{10, true}, Case{0, false}}) {
    ui().Reset();
    engine::Log::Clear();
    lc().coins = c.coins;
    lc().CheckCoin();
    EXPECT_TRUE(engine::Log::Contains("Need:3"));
    EXPECT_EQ(popupOpen(ui().Msg_Confirm), c.confirm) << c.coins << " diamonds";
    EXPECT_EQ(popupOpen(ui().Msg_NoDiamond), !c.confirm) << c.coins << " diamonds";
    if (c.confirm) {
      EXPECT_EQ(ui().ConfirmAutoSolvingMessage->text, "x3?");
    } else {
      EXPECT_EQ(ui().NoDiamondMessage->text, "x3");
    }
    EXPECT_EQ(lc().coins, c.coins);  // the offer alone spends nothing
  }
}

TEST_F(AutoSolveTest, ExactlyThePriceIsSpentToZeroAndSavedAtOnce) {
  startWithBest({{451, kOpenRoom}}, 451, 4);
  lc().coins = 4;  // the Hard pack's price
  lc().CheckCoin();
  ASSERT_TRUE(popupOpen(ui().Msg_Confirm));
  lc().AutoSolving();
  EXPECT_EQ(lc().coins, 0);
  EXPECT_EQ(saved().coins, 0) << "leaving now would hand the diamonds back";
  ASSERT_GE(framesUntil([this] { return !figure().RunCompleted; }), 0);
  EXPECT_EQ(saved().coins, 0);
}

TEST_F(AutoSolveTest, PlaybackRestartsThenPlaysOneLetterASecondAndEarnsNoBonus) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("uu");  // wherever the player stood, the playback starts from the start
  lc().AutoSolving();
  EXPECT_EQ(lc().coins, 9);
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_TRUE(lc().StepsHistory.empty());
  EXPECT_TRUE(lc().IsAutoSolving);
  EXPECT_TRUE(lc().lockControlPad);

  // The first letter 0.2 s after the restart, the next ones a second apart.
  EXPECT_NEAR(framesUntil([this] { return lc().Steps == 1; }), 12, 1);
  EXPECT_NEAR(framesUntil([this] { return lc().Steps == 2; }), 60, 2);
  const int toCompletion = framesUntil([this] { return !figure().RunCompleted; });
  // Four letters: completion when the last push arrives, about 0.2 + 3 + 1/3 s after the restart.
  EXPECT_NEAR(12 + 60 + toCompletion, (0.2 + 3 + 1.0 / 3) * 60, 4);
  EXPECT_EQ(lc().StepsHistory, "RSSS");
  EXPECT_FALSE(lc().IsGetBonusDiamond);
  EXPECT_FALSE(lc().IsAutoSolving);
  EXPECT_EQ(lc().levelBestSteps2[0], 4);
  EXPECT_EQ(lc().levelStars2[0], 3);
  EXPECT_EQ(lc().levelBestSteps2[1], 0);
  EXPECT_TRUE(lc().lockControlPad);

  // The routine's last wait ends about two thirds of a second later; the solved board keeps
  // the lock through the celebration, up to and while the popup shows.
  EXPECT_GT(framesUntil([this] { return !figure().playingBack(); }), 30);
  ASSERT_GT(framesUntil([this] {
              EXPECT_TRUE(lc().inputLocked());
              return popupOpen(ui().Msg_LevelCompleted);
            }),
            0);
  EXPECT_TRUE(lc().lockControlPad);
  EXPECT_EQ(lc().coins, 9);
  EXPECT_FALSE(ui().DiamondPlusOne->activeInHierarchy());
  EXPECT_EQ(saved().coins, 9);
}

TEST_F(AutoSolveTest, LetterCaseDoesNotMatterAndOtherCharactersAreStepsThatDoNothing) {
  std::string histories[3];
  int frames[3];
  const std::string solutions[] = {"rRRR", "rrrr", "RRRR"};
  for (int i = 0; i < 3; ++i) {
    startWithBest({{1, {kOpenRoom.rows, solutions[i]}}}, 1, 4);
    frames[i] = acceptAndRunToCompletion();
    histories[i] = lc().StepsHistory;
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
  EXPECT_EQ(histories[0], "RSSS");
  EXPECT_EQ(histories[1], histories[0]);
  EXPECT_EQ(histories[2], histories[0]);
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2], frames[0]);

  // A character that is no letter costs its second and moves nothing.
  startWithBest({{1, {kOpenRoom.rows, "r-RRR"}}}, 1, 4);
  EXPECT_NEAR(acceptAndRunToCompletion(), frames[0] + 60, 3);
  EXPECT_EQ(lc().StepsHistory, "RSSS");
}

TEST_F(AutoSolveTest, LockRefusesPadUndoRestartOfferAndArrowKeys) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().AutoSolving();
  ASSERT_NEAR(framesUntil([this] { return lc().Steps == 1 && atRest(); }), 12 + 20, 2);
  const int coins = lc().coins;

  lc().UpButtonPress();
  eng->runFrames(20);
  lc().UpButtonRelease();
  EXPECT_EQ(lc().StepsHistory, "R") << "the pad moved the figure";
  press(Key::U);
  EXPECT_EQ(lc().StepsHistory, "R") << "undo took a step back";
  lc().RestartLevelCheck();
  EXPECT_EQ(lc().StepsHistory, "R") << "the level restarted";
  lc().CheckCoin();
  EXPECT_FALSE(popupOpen(ui().Msg_Confirm));
  EXPECT_FALSE(popupOpen(ui().Msg_NoDiamond));
  EXPECT_EQ(lc().coins, coins);

  // One arrow press used to spoil the playback and leave it on until a restart.
  press(Key::Down);
  EXPECT_EQ(lc().StepsHistory, "R") << "the arrow key moved the figure";
  ASSERT_GE(framesUntil([this] { return !figure().RunCompleted; }), 0);
  EXPECT_EQ(lc().StepsHistory, "RSSS");
  EXPECT_FALSE(lc().IsAutoSolving);
}

TEST_F(AutoSolveTest, PlaybackThatDoesNotSolveRunsOutClearsTheLockAndKeepsTheDiamondsSpent) {
  startWithBest({{1, {kOpenRoom.rows, "ud"}}}, 1, 4);
  lc().AutoSolving();
  EXPECT_EQ(lc().coins, 9);
  // 0.2 s, then two letters a second each, then the lock clears.
  EXPECT_NEAR(framesUntil([this] { return !lc().lockControlPad; }), (0.2 + 2) * 60, 4);
  EXPECT_EQ(lc().StepsHistory, "UD");
  EXPECT_TRUE(figure().RunCompleted);
  EXPECT_TRUE(lc().IsAutoSolving);  // until a completion or a level start

  // Finished by hand afterwards: recorded, but still no bonus.
  play("rRRR");
  EXPECT_FALSE(figure().RunCompleted);
  EXPECT_FALSE(lc().IsGetBonusDiamond);
  EXPECT_EQ(lc().levelBestSteps2[0], 6);
}

TEST_F(AutoSolveTest, EmptySolutionOnlyWaitsAndUnlocks) {
  startWithBest({{1, {kOpenRoom.rows, ""}}}, 1, 4);
  lc().AutoSolving();
  EXPECT_NEAR(framesUntil([this] { return !lc().lockControlPad; }), 12, 1);
  EXPECT_EQ(lc().Steps, 0);
}

TEST_F(AutoSolveTest, AcceptingWithoutEnoughDiamondsPlaysNothing) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("u");
  lc().coins = 0;
  lc().AutoSolving();
  EXPECT_EQ(lc().coins, 0);
  EXPECT_FALSE(lc().IsAutoSolving);
  EXPECT_FALSE(lc().lockControlPad);
  eng->runFrames(120);
  EXPECT_EQ(lc().StepsHistory, "U");  // no restart, no playback
}

TEST_F(AutoSolveTest, ASecondAcceptanceReplacesTheRunningPlayback) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().AutoSolving();
  eng->runFrames(90);  // two letters in
  lc().AutoSolving();  // the confirmation was still on screen and pressed again
  EXPECT_EQ(lc().coins, 8);
  ASSERT_GE(framesUntil([this] { return !figure().RunCompleted; }), 0);
  EXPECT_EQ(lc().StepsHistory, "RSSS");
  eng->runFrames(120);
  EXPECT_EQ(lc().StepsHistory, "RSSS");
}

TEST_F(AutoSolveTest, ANewLevelStartEndsThePlayback) {
  startWithBest({{1, kOpenRoom}, {2, kOpenRoom}}, 1, 4);
  lc().AutoSolving();
  eng->runFrames(30);
  ASSERT_EQ(lc().Steps, 1);
  lc().NextLevel();
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  eng->runFrames(180);
  EXPECT_EQ(lc().currentLevel, 2);
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_FALSE(lc().lockControlPad);
}

TEST_F(AutoSolveTest, TheBannerShowsWhileThePlaybackRunsAndEachTapSpeedsItUp) {
  // Eight letters: at 1x level 726's 466 moves took eight minutes.
  startWithBest({{1, {kOpenRoom.rows, "ududrRRR"}}}, 1, 8);
  engine::GameObject* banner = world().Find("AutoSolvingBanner");
  ASSERT_NE(banner, nullptr);
  eng->step();
  EXPECT_FALSE(banner->activeInHierarchy());
  lc().AutoSolving();
  ASSERT_GE(framesUntil([this] { return lc().Steps == 1; }), 0);
  EXPECT_TRUE(banner->activeInHierarchy());
  EXPECT_NE(world().Find("AutoSolvingBannerText")->GetComponent<engine::Text>()->text.find("Auto-solving"),
            std::string::npos);
  // 1x: a letter a second.
  EXPECT_NEAR(framesUntil([this] { return lc().Steps == 2; }), 60, 2);
  banner->GetComponent<engine::Button>()->Tap();
  // 4x: a letter a quarter of a second, gliding four times as fast.
  EXPECT_NEAR(framesUntil([this] { return lc().Steps == 3; }), 15, 3);
  EXPECT_NEAR(framesUntil([this] { return lc().Steps == 4; }), 15, 3);
  banner->GetComponent<engine::Button>()->Tap();
  // Then straight to the solved board.
  EXPECT_LE(framesUntil([this] { return !figure().RunCompleted; }), 3);
  EXPECT_EQ(lc().StepsHistory, "UDUDRSSS");
  EXPECT_EQ(lc().Completed, 1);
  EXPECT_TRUE(lc().inputLocked());
  ASSERT_GE(framesUntil([this] { return popupOpen(ui().Msg_LevelCompleted); }), 0);
  EXPECT_FALSE(banner->activeInHierarchy());
  EXPECT_EQ(ui().LevelCompletedText->text, "8");
}

TEST_F(AutoSolveTest, TheConfirmationsPictureIsAButtonThatAccepts) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().CheckCoin();
  ASSERT_TRUE(popupOpen(ui().Msg_Confirm));
  engine::GameObject* pictureObject = world().Find("AutoSolvingImage2");
  ASSERT_NE(pictureObject, nullptr);
  auto* picture = pictureObject->GetComponent<engine::Button>();
  ASSERT_NE(picture, nullptr) << "it looks like a button but is none";
  picture->Tap();
  EXPECT_FALSE(popupOpen(ui().Msg_Confirm));
  EXPECT_TRUE(lc().IsAutoSolving);
  EXPECT_EQ(lc().coins, 9);
}

}  // namespace
}  // namespace quillon::testing
