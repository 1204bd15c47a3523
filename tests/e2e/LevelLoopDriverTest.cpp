/** @file The level loop through the driver as a separate process: a hand-made and an auto-solved completion, their
 * popup, stars and diamonds. */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/GameProcess.hpp"
#include "tests/e2e/JsonReader.hpp"

namespace quillon::testing {
namespace {

namespace fs = std::filesystem;

class LevelLoopDriverTest : public GameProcessTest {
 protected:
  LevelLoopDriverTest() {
    // The scene fixtures' packs and the display's own pictures.
    assets = scratch / "assets";
    fs::create_directories(scratch / "assets");
    fs::create_directory_symlink(fs::path(QUILLON_SOURCE_DIR) / "tests/game/fixtures/scene/levels",
                                 scratch / "assets/levels");
    fs::create_directory_symlink(fs::path(QUILLON_SOURCE_DIR) / "assets/ui", scratch / "assets/ui");
  }
  /// The snapshot of a driver run on `level` with `script`, which must succeed.
  JsonValue play(int level, const std::string& script = "") {
    const Outcome r = run({"--headless", "--lang", "en_US", "--level", std::to_string(level), "--play", script});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return JsonValue::parse(r.out);
  }

  /// Forgets the save file, so the next run starts from the fresh record.
  void freshRecord() {
    fs::remove_all(scratch / "data");
    fs::create_directories(scratch / "data");
  }

  static bool popupOpen(const JsonValue& j, const std::string& name) {
    for (const auto& p : j["popups"].array())
      if (p.string() == name) return true;
    return false;
  }
};

TEST_F(LevelLoopDriverTest, AHandMadeCompletionShowsThePopupAndPaysTheBonusIntoTheSaveFile) {
  // Level 1 of the fixtures is solved in 2 steps. Its bonus and stars depend on the built-in
  // best count the snapshot reports (2 or more: the bonus and 3 stars; none known: neither).
  const JsonValue j = play(1, "right right wait:6");
  ASSERT_TRUE(popupOpen(j, "Msg_LevelCompleted"));
  const int best = j["bestMove"].integer();
  const bool bonus = best >= 2;
  const JsonValue& labels = j["labels"];
  EXPECT_EQ(labels["Msg_CompletedText"].string(), "Level completed");
  EXPECT_EQ(labels["LevelCompletedText"].string(), "2");
  EXPECT_EQ(labels["BestStepsText"].string(), std::to_string(best));
  EXPECT_EQ(labels["Title"].string(), "L1");
  EXPECT_EQ(labels["CompletedCountText"].string(), "1/1");
  EXPECT_EQ(j["starsImage"].string(), bonus ? "ThreeStars" : "NoStar");
  EXPECT_EQ(j["levelStars2"].integer(), bonus ? 3 : 0);
  EXPECT_EQ(j["diamondPlusOne"].boolean(), bonus);
  EXPECT_EQ(j["coins"].integer(), bonus ? 11 : 10);
  EXPECT_EQ(labels["CoinText"].string(), bonus ? "11" : "10");
  EXPECT_EQ(j["nextLevelBestSteps2"].integer(), 0);
  EXPECT_EQ(j["autoSolvingImage"].string(), "English-Auto-Solving");

  const JsonValue again = play(1);
  EXPECT_EQ(again["coins"].integer(), bonus ? 11 : 10) << "read back from the save file";
  EXPECT_EQ(again["levelBestSteps2"].integer(), 2);
  EXPECT_FALSE(popupOpen(again, "Msg_LevelCompleted"));
}

TEST_F(LevelLoopDriverTest, TheSameLevelAutoSolvedCompletesInAboutPointTwoPlusNSecondsWithoutBonus) {
  const std::string offer = "click:AutoSolveButton click:ConfirmAutoSolveButton ";
  // Two letters: the first after 0.2 s, the second a second later; the playback ends at
  // about 2.2 s, and a solved board keeps the lock.
  const JsonValue playing = play(1, offer + "wait:2.05");
  EXPECT_FALSE(playing["runCompleted"].boolean()) << "completion handled";
  EXPECT_TRUE(playing["lockControlPad"].boolean()) << "the playback still holds the lock";
  EXPECT_TRUE(playing["autoSolvingBanner"].boolean());
  EXPECT_EQ(playing["stepsHistory"].string(), "SS");
  EXPECT_EQ(playing["price"].integer(), 1);
  EXPECT_EQ(playing["coins"].integer(), 9);

  freshRecord();  // each payment above was saved
  const JsonValue done = play(1, offer + "wait:2.35");
  EXPECT_TRUE(done["lockControlPad"].boolean()) << "the solved board stays locked";
  EXPECT_FALSE(done["autoSolvingBanner"].boolean());

  freshRecord();
  const JsonValue celebrated = play(1, offer + "wait:8");
  ASSERT_TRUE(popupOpen(celebrated, "Msg_LevelCompleted"));
  EXPECT_FALSE(celebrated["diamondPlusOne"].boolean());
  EXPECT_FALSE(celebrated["isAutoSolving"].boolean());
  EXPECT_EQ(celebrated["levelBestSteps2"].integer(), 2);
  EXPECT_EQ(celebrated["coins"].integer(), 9);
  const JsonValue again = play(1);
  EXPECT_EQ(again["coins"].integer(), 9) << "the payment reached the file with the completion";
}

TEST_F(LevelLoopDriverTest, TwoTapsOnTheBannerShowTheSolvedBoardAtOnce) {
  const JsonValue j =
      play(1,
           "click:AutoSolveButton click:ConfirmAutoSolveButton click:AutoSolvingBanner click:AutoSolvingBanner "
           "frames:20");
  EXPECT_EQ(j["stepsHistory"].string(), "SS");
  EXPECT_FALSE(j["runCompleted"].boolean()) << "the completion was handled";
  EXPECT_TRUE(j["lockControlPad"].boolean());
  EXPECT_FALSE(j["autoSolvingBanner"].boolean());
  EXPECT_EQ(play(1)["coins"].integer(), 9);
}

TEST_F(LevelLoopDriverTest, TheOfferConfirmsWhileTheBalanceCoversThePriceAndThenAsksForAVideo) {
  // Level 601 costs 5 and no fixture pack holds it: an empty board, whose empty solution
  // plays back at once. Two paid playbacks spend the fresh record's 10 diamonds.
  const std::string buy = "click:AutoSolveButton click:ConfirmAutoSolveButton wait:0.5 ";
  const JsonValue j = play(601, buy + buy + "click:AutoSolveButton");
  EXPECT_EQ(j["price"].integer(), 5);
  EXPECT_EQ(j["coins"].integer(), 0);
  EXPECT_FALSE(popupOpen(j, "Msg_Confirm"));
  EXPECT_TRUE(popupOpen(j, "Msg_NoDiamond"));
  EXPECT_EQ(j["labels"]["NoDiamondMessage"].string(), "x5");
  EXPECT_EQ(j["labels"]["Msg_Needs"].string(), "Needs");
  EXPECT_EQ(j["labels"]["ConfirmAutoSolvingMessage"].string(), "x5?");  // from the earlier offers

  EXPECT_EQ(play(601)["coins"].integer(), 0) << "each payment was saved when it was made";

  freshRecord();
  const JsonValue closed = play(601, "click:AutoSolveButton click:ConfirmCloseButton");
  EXPECT_FALSE(popupOpen(closed, "Msg_Confirm"));
  EXPECT_EQ(closed["coins"].integer(), 10) << "a closed offer pays nothing";
  EXPECT_EQ(play(601)["coins"].integer(), 10) << "and saves no payment";
}

}  // namespace
}  // namespace quillon::testing
