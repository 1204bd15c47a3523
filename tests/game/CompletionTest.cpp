/** @file Completion handling: the lock, the 3D view, bonus, steps, stars, the next level opened, the save; NextLevel;
 * pack totals. */
#include <string>

#include "engine/Camera.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Key;

class CompletionTest : public LevelLoopTest {};

TEST_F(CompletionTest, FirstHandMadeCompletionWithinTheBestIsRecordedScoredAndSaved) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().enable3DTog->SetIsOn(false);  // playing in the 2D view; completion switches to 3D
  play("rRR");
  EXPECT_FALSE(lc().lockControlPad);
  EXPECT_TRUE(figure().RunCompleted);
  play("R");

  EXPECT_TRUE(lc().lockControlPad);
  EXPECT_FALSE(figure().RunCompleted);
  EXPECT_TRUE(lc().IsGetBonusDiamond);
  EXPECT_FALSE(lc().IsAutoSolving);
  EXPECT_EQ(lc().levelBestSteps2[0], 4);
  EXPECT_EQ(lc().levelStars2[0], 3);
  EXPECT_FALSE(lc().cam->orthographic);
  const ChallengeData file = saved();
  EXPECT_EQ(file.levelBestSteps2[0], 4);
  EXPECT_EQ(file.levelStars2[0], 3);
  EXPECT_EQ(file.coins, 10);  // the bonus is paid later, by the celebration
}

TEST_F(CompletionTest, OneStepOverTheBestOrASecondCompletionEarnsNoBonus) {
  startWithBest({{1, kOpenRoom}}, 1, 5);
  play("udrRRR");  // six steps against five: one over, and 1.2 rounded up in float is 1 star
  EXPECT_FALSE(lc().IsGetBonusDiamond);
  EXPECT_EQ(lc().levelBestSteps2[0], 6);
  EXPECT_EQ(lc().levelStars2[0], 1);

  // Solved again, now within the best: it was solved before, so still no bonus, but the
  // entry and the stars follow the latest completion.
  lc().RestartLevel();
  play("rRRR");
  EXPECT_FALSE(lc().IsGetBonusDiamond);
  EXPECT_EQ(lc().levelBestSteps2[0], 4);
  EXPECT_EQ(lc().levelStars2[0], 3);
}

TEST_F(CompletionTest, ALaterCompletionWithMoreStepsReplacesABetterOne) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("rRRR");
  ASSERT_EQ(lc().levelStars2[0], 3);
  lc().RestartLevel();
  play("udrRRR");  // 6 against 4
  EXPECT_EQ(lc().levelBestSteps2[0], 6);
  EXPECT_EQ(lc().levelStars2[0], 0);
  EXPECT_EQ(saved().levelBestSteps2[0], 6);
  EXPECT_EQ(saved().levelStars2[0], 0);
}

TEST_F(CompletionTest, NextLevelIsOpenedOnlyWhenItWasLocked) {
  struct Case {
    std::int32_t before, after;
  };
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{17, 17}}) {
    startWithBest({{1, kOnePush}}, 1, 1);
    lc().levelBestSteps2[1] = c.before;
    play("R");
    EXPECT_EQ(lc().levelBestSteps2[1], c.after) << "entry before: " << c.before;
    EXPECT_EQ(saved().levelBestSteps2[1], c.after);
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
}

TEST_F(CompletionTest, LevelSevenHundredFiftyOpensNothingAndNextLevelWrapsToOne) {
  startWithBest({{1, kOpenRoom}, {750, kOnePush}}, 750, 1);
  const auto before = lc().levelBestSteps2;
  play("R");
  EXPECT_EQ(lc().levelBestSteps2[749], 1);
  for (std::size_t i = 0; i < 749; ++i) ASSERT_EQ(lc().levelBestSteps2[i], before[i]) << "level " << i + 1;

  lc().NextLevel();
  EXPECT_EQ(settings->SelectedLevel, 1);
  EXPECT_EQ(lc().currentLevel, 1);
  EXPECT_TRUE(lc().IsGameMode);
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  EXPECT_EQ(lc().currentLeveldatabyline, kOpenRoom.rows);
}

TEST_F(CompletionTest, NextLevelStartsTheFollowingLevelEvenWhenItIsLocked) {
  startWithBest({{1, kOnePush}, {2, kOpenRoom}}, 1, 1);
  play("R");
  lc().levelBestSteps2[1] = -1;
  lc().Save();  // the level start reads the record from the file
  lc().NextLevel();
  EXPECT_EQ(settings->SelectedLevel, 2);
  EXPECT_EQ(lc().currentLevel, 2);
  EXPECT_EQ(lc().levelBestSteps2[1], -1);
  EXPECT_TRUE(lc().lockControlPad);  // until the new board stands
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  EXPECT_FALSE(lc().lockControlPad);
  EXPECT_TRUE(figure().RunCompleted);
  EXPECT_EQ(ui().Title->text, "L2");
}

// The menu's level list opens on the pack of the level left: "next" from the last level of a
// pack, and a level started without the menu's choice of pack (as one taken back at launch).
TEST_F(CompletionTest, TheMenuOpensOnThePackOfTheLevelLeft) {
  startWithBest({{150, kOnePush}, {151, kOpenRoom}, {596, kOnePush}}, 150, 1);
  settings->SelectedPack = 1;
  play("R");
  lc().NextLevel();
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  lc().menu();
  EXPECT_EQ(settings->SelectedPack, 2);
  EXPECT_EQ(settings->SelectedLevel, 151);
  EXPECT_TRUE(settings->IsFromLevel);

  eng.reset();
  startLevel(596);
  EXPECT_EQ(settings->SelectedPack, 0);
  lc().menu();
  EXPECT_EQ(settings->SelectedPack, 4);
  EXPECT_TRUE(settings->IsFromLevel);
}

TEST_F(CompletionTest, PackTotalsSumSolvedStepsAndStarsOverTheRangeAndSkipLockedLevels) {
  startWithBest({{1, kOnePush}}, 1, 1);
  LevelControl* control = LevelControl::control.get();
  ASSERT_NE(control, nullptr);
  control->levelBestSteps2.fill(-1);
  control->levelStars2.fill(-1);
  lc().levelBestSteps2[150] = 40;  // level 151: solved, 2 stars
  lc().levelStars2[150] = 2;
  lc().levelBestSteps2[151] = 0;   // level 152: open, not solved (stars -1 "not rated")
  lc().levelBestSteps2[152] = 25;  // level 153: solved, 3 stars
  lc().levelStars2[152] = 3;
  lc().levelStars2[153] = 3;       // level 154: locked, its stars do not count
  lc().levelBestSteps2[300] = 99;  // level 301: outside the range
  lc().levelStars2[300] = 3;
  lc().WorldStartLevel = 151;
  lc().WorldEndLevel = 300;
  lc().CaculateChallengeStars();
  // An open level's "not rated" -1 takes no star off the total.
  EXPECT_EQ(ui().ChallengeCompletedStarText->text, "5");
  EXPECT_EQ(ui().ChallengeCompletedStepsText->text, "65");

  // A range reaching outside 1 to 750 is read as far as the levels go.
  lc().WorldStartLevel = -20;
  lc().WorldEndLevel = 9000;
  lc().CaculateChallengeStars();
  EXPECT_EQ(ui().ChallengeCompletedStarText->text, "8");
  EXPECT_EQ(ui().ChallengeCompletedStepsText->text, "164");
}

TEST_F(CompletionTest, CompletionIsHandledOncePerBoard) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("rRRR");
  ASSERT_FALSE(figure().RunCompleted);
  // The board stays solved and the figure at rest: a second handling would write the
  // entry again.
  lc().levelBestSteps2[0] = 99;
  eng->runFrames(30);
  EXPECT_EQ(lc().levelBestSteps2[0], 99);
}

}  // namespace
}  // namespace quillon::testing
