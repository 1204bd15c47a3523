/** @file The headless driver run as a separate process: flags, script tokens, exit codes and the printed snapshot. */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/GameProcess.hpp"
#include "tests/e2e/JsonReader.hpp"

namespace quillon::testing {
namespace {

namespace fs = std::filesystem;

class DriverTest : public GameProcessTest {
 protected:
  /// A headless run that must succeed; its snapshot.
  JsonValue play(int level, const std::string& script = "") {
    std::vector<std::string> args{"--headless", "--level", std::to_string(level)};
    if (!script.empty()) args.insert(args.end(), {"--play", script});
    const Outcome r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return JsonValue::parse(r.out);
  }
};

std::vector<std::pair<int, int>> cells(const JsonValue& boxes) {
  std::vector<std::pair<int, int>> out;
  for (const auto& b : boxes.array()) out.emplace_back(b["row"].integer(), b["col"].integer());
  return out;
}

TEST_F(DriverTest, BadFlagsTokensAndLevelsExitWithTwoAndOneLineOnStderr) {
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--level", "0"},
      {"--headless", "--level", "751"},
      {"--headless", "--level", "twelve"},
      {"--headless"},
      {"--headless", "--level", "1", "--frobnicate"},
      {"--headless", "--level", "1", "--play", "jump"},
      {"--headless", "--level", "1", "--play", "right moves:rx"},
      {"--headless", "--level", "1", "--play", "frames:-3"},
      {"--headless", "--level", "1", "--play", "wait:soon"},
      {"--headless", "--level", "1", "--play", "hold:sideways"},
      {"--headless", "--level", "1", "--play", "toggle:enableEverythingTog"},
      {"--headless", "--level", "1", "--play", "click:NoSuchButton"},
      {"--headless", "--level", "0x10"},
      {"--headless", "--level", " 5"},
      {"--headless", "--level", "5 "},
      {"--headless", "--level", "+5"},
      {"--headless", "--level", "99999999999"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Outcome r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "") << "nothing on stdout";
    EXPECT_FALSE(r.err.empty());
  }
}

// A closed popup's buttons exist in the scene but no player can press them: a click on one
// must change nothing (no level skipped, no diamond spent) and say why.
TEST_F(DriverTest, AClickOnAButtonAPlayerCannotPressIsRefused) {
  for (const char* token : {"click:NextLevelButton", "click:ConfirmAutoSolveButton", "click:CompletedMenuButton",
                            "right click:RateButton"}) {
    SCOPED_TRACE(token);
    const Outcome r = run({"--headless", "--level", "1", "--play", token});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "") << "nothing on stdout";
    EXPECT_NE(r.err.find("cannot press"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("hidden"), std::string::npos) << r.err;
  }
  EXPECT_EQ(play(1)["coins"].integer(), 10) << "no diamond spent";
}

TEST_F(DriverTest, TheLevelNumberIsReadInDecimal) {
  const Outcome r = run({"--headless", "--level", "010"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(JsonValue::parse(r.out)["level"].integer(), 10);
}

// An empty folder name would fall back to the player's own data folder.
TEST_F(DriverTest, AnEmptyDataFolderIsRefused) {
  const Outcome r = run({"--headless", "--level", "1", "--assets", assets.string(), "--data-dir", ""}, false);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(DriverTest, ASnapshotThatCannotBeWrittenIsAFailedRun) {
  const std::string cmd = quoted(QUILLON_GAME_BINARY) + " --headless --level 1 --assets " + quoted(assets.string()) +
                          " --data-dir " + quoted((scratch / "data").string()) + " > /dev/full 2> " +
                          quoted((scratch / "err").string());
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(slurp(scratch / "err").find("standard output"), std::string::npos) << slurp(scratch / "err");
}

// Packs far beyond any real one: a file past the text limit, and one within it whose level has
// a map of 20,000 rows. Each is refused with one error line, the game shows an empty board,
// and no run grows past 256 MiB (the largest child's peak resident size, from the kernel).
TEST_F(DriverTest, AHugePackIsRefusedAndMemoryStaysBounded) {
  const fs::path huge = scratch / "huge-assets";
  fs::create_directories(huge / "levels");
  const struct {
    const char* what;
    std::string pack;
    const char* names;  // a text the error line holds
  } cases[] = {
      {"a 3 MiB pack", "Level 1\n\n" + std::string(3U << 20U, '#'), "Entrance"},
      {"a map of 20,000 rows",
       "Level 1\n\n" +
           [] {
             std::string rows;
             for (int r = 0; r < 20000; ++r) rows += std::string(99, '#') + "\n";
             return rows;
           }() +
           "\nr\n\n",
       "Level 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(huge / "levels" / "Entrance.txt", std::ios::binary | std::ios::trunc) << c.pack;
    const Outcome r =
        run({"--headless", "--level", "1", "--assets", huge.string(), "--data-dir", (scratch / "data").string()}, false,
            300);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const JsonValue j = JsonValue::parse(r.out);
    EXPECT_EQ(j["boxes"].array().size(), 0U);
    int errors = 0;  // (the fixture's missing pictures have error lines of their own)
    for (const auto& line : j["log"].array())
      errors += line.string().rfind("error: ", 0) == 0 && line.string().find(c.names) != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1) << r.out.substr(r.out.find("\"log\""));
  }
  struct rusage usage {};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 256L * 1024) << "peak resident size in KiB";
}

TEST_F(DriverTest, AMissingAssetsFolderIsRefusedByTheParser) {
  const Outcome r = run({"--headless", "--level", "1", "--assets", (scratch / "nowhere").string()}, false);
  EXPECT_EQ(r.exitCode, 2);
}

TEST_F(DriverTest, ScriptedStepsShowInTheSnapshotAsTheSceneHasThem) {
  const JsonValue j = play(1, "down up right");
  EXPECT_EQ(j["level"].integer(), 1);
  EXPECT_EQ(j["steps"].integer(), 3);
  EXPECT_EQ(j["stepsHistory"].string(), "DUS");
  EXPECT_EQ(j["targets"].integer(), 1);
  EXPECT_EQ(j["completed"].integer(), 0);
  EXPECT_EQ(j["player"]["row"].integer(), 1);
  EXPECT_EQ(j["player"]["col"].integer(), 3);
  EXPECT_NEAR(j["player"]["position"][0].number(), 1, 1e-4);
  EXPECT_NEAR(j["player"]["position"][1].number(), -100, 1e-4);
  EXPECT_NEAR(j["player"]["position"][2].number(), 3, 1e-4);
  EXPECT_EQ(j["player"]["facing"].number(), 90);
  EXPECT_EQ(cells(j["boxes"]), (std::vector<std::pair<int, int>>{{1, 4}}));
  EXPECT_FALSE(j["lockControlPad"].boolean());
  EXPECT_TRUE(j["runCompleted"].boolean());
  EXPECT_FALSE(j["isAutoSolving"].boolean());
  EXPECT_EQ(j["coins"].integer(), 10);
  EXPECT_EQ(j["levelBestSteps2"].integer(), 0);
  EXPECT_EQ(j["levelStars2"].integer(), -1);
  EXPECT_EQ(j["nextLevelBestSteps2"].integer(), 0);
  EXPECT_FALSE(j["camera"]["orthographic"].boolean());
  // The five-row table place (height -90.2) would put the board under the side columns: the
  // camera backs away from it, and the snapshot's camera is the fitted place.
  EXPECT_GT(j["camera"]["position"][1].number(), -90.2);
  EXPECT_EQ(j["camera"]["rotation"][0].number(), 70);
  EXPECT_NEAR(j["camPosition"][1].number(), j["camera"]["position"][1].number(), 1e-4);
  EXPECT_NEAR(j["camPosition"][2].number(), j["camera"]["position"][2].number(), 1e-4);
  EXPECT_EQ(j["light"]["intensity"].number(), 1);
  EXPECT_EQ(j["popups"].array().size(), 0U);
  bool placed = false;
  for (const auto& line : j["log"].array()) placed |= line.string() == "Player Position:(-1.00, -100.00, 3.00)";
  EXPECT_TRUE(placed);
}

TEST_F(DriverTest, MovesLettersIgnoreCaseAndUndoAndRestartTakeStepsBack) {
  EXPECT_EQ(play(1, "moves:dUr")["stepsHistory"].string(), "DUS");
  EXPECT_EQ(play(1, "moves:dUr undo")["stepsHistory"].string(), "DU");
  const JsonValue restarted = play(1, "moves:dUr restart");
  EXPECT_EQ(restarted["steps"].integer(), 0);
  EXPECT_EQ(cells(restarted["boxes"]), (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(restarted["player"]["col"].integer(), 2);
}

TEST_F(DriverTest, TheThreeDSwitchShowsTheTopDownView) {
  const JsonValue j = play(1, "toggle:enable3DTog");
  EXPECT_TRUE(j["camera"]["orthographic"].boolean());
  // Five rows would fill the height, but the board is wider than the room between the columns:
  // the view widens from there.
  EXPECT_GT(j["camera"]["size"].number(), 5);
  EXPECT_NEAR(j["camera"]["position"][1].number(), -87.4, 1e-4);
  EXPECT_EQ(j["light"]["rotation"][0].number(), 90);
  EXPECT_NEAR(j["light"]["intensity"].number(), 0.6, 1e-6);
}

TEST_F(DriverTest, HoldingThePadWalksUntilTheWallAndReleaseLetsTheStepFinish) {
  const JsonValue j = play(3, "hold:down wait:2 release:down");
  EXPECT_EQ(j["stepsHistory"].string(), "DD");
  EXPECT_EQ(j["player"]["row"].integer(), 3);
}

TEST_F(DriverTest, ASolvedLevelIsSavedAndReadBackByTheNextRun) {
  const JsonValue solved = play(1, "right right wait:5");
  EXPECT_EQ(solved["completed"].integer(), 1);
  EXPECT_TRUE(solved["lockControlPad"].boolean());
  EXPECT_FALSE(solved["runCompleted"].boolean());
  EXPECT_EQ(solved["levelBestSteps2"].integer(), 2);
  bool popup = false;
  for (const auto& p : solved["popups"].array()) popup |= p.string() == "Msg_LevelCompleted";
  EXPECT_TRUE(popup);

  const JsonValue again = play(1);
  EXPECT_EQ(again["levelBestSteps2"].integer(), 2) << "the save file in --data-dir kept it";
  EXPECT_EQ(again["steps"].integer(), 0);
}

TEST_F(DriverTest, NextStartsTheFollowingLevelInTheSameScene) {
  const JsonValue j = play(1, "right right wait:5 next");
  EXPECT_EQ(j["level"].integer(), 2);
  EXPECT_EQ(j["steps"].integer(), 0);
  EXPECT_EQ(j["targets"].integer(), 3);
  EXPECT_FALSE(j["lockControlPad"].boolean());
}

// A board just built or rebuilt reaches the snapshot whole: its count of boxes on targets and
// the label showing it are those of a few frames later, not of the frame it was made in.
TEST_F(DriverTest, TheSnapshotAfterRestartAndNextShowsTheNewBoardsCounts) {
  const struct {
    int level;
    const char* script;
  } cases[] = {{1, "right right wait:5 next"}, {2, "left restart"}, {2, "restart"}, {2, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + ": " + c.script);
    const JsonValue now = play(c.level, c.script);
    const JsonValue later = play(c.level, std::string(c.script) + " frames:5");
    EXPECT_EQ(now["completed"].integer(), later["completed"].integer());
    EXPECT_EQ(now["labels"]["CompletedCountText"].string(),
              std::to_string(now["completed"].integer()) + "/" + std::to_string(now["targets"].integer()));
    EXPECT_EQ(now["labels"]["CompletedCountText"].string(), later["labels"]["CompletedCountText"].string());
  }
}

TEST_F(DriverTest, LevelsThatNoPackHoldsGiveAnEmptyBoard) {
  const JsonValue noHeader = play(99, "left");
  EXPECT_EQ(noHeader["targets"].integer(), 0);
  EXPECT_EQ(noHeader["boxes"].array().size(), 0U);
  EXPECT_EQ(noHeader["steps"].integer(), 0);

  const JsonValue noPack = play(700);
  EXPECT_EQ(noPack["boxes"].array().size(), 0U);
  bool error = false;
  for (const auto& line : noPack["log"].array()) error |= line.string().rfind("error: ", 0) == 0;
  EXPECT_TRUE(error) << "the missing pack is reported in the log";
}

TEST_F(DriverTest, WithoutADisplayTheGameSaysHowToRunTheDriver) {
  // No video driver can start: the game must not hang or crash but name the alternatives.
  // `timeout` turns a game that wrongly went on running into a failure instead of a hang.
  const std::string saved = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  const std::string savedDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  ::unsetenv("DISPLAY");
  const Outcome r = run({"--level", "1"}, true, 60);
  if (saved.empty())
    ::unsetenv("SDL_VIDEODRIVER");
  else
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  if (!savedDisplay.empty()) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
  EXPECT_NE(r.exitCode, 0) << r.err;
  EXPECT_NE(r.exitCode, 124) << "the game went on running without a display";
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quillon::testing
