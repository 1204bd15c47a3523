/** @file The record of the level in play: its text, the records it refuses, the ones that do not fit their level,
 * and a reload of the level scene that comes back to the same board, steps and undo history. */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/LevelInPlay.hpp"
#include "game/core/Board.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon {
namespace {

// The figure at row 1 column 2, a box to its right and a target two cells further.
const std::vector<std::string> kRows = {"#######", "# @$ .#", "#     #", "#     #", "#######"};

LevelInPlay record(std::string history, std::string redo = "", std::string restarted = "") {
  return {LevelInPlay::kPacks, 1, LevelInPlay::fingerprint(kRows), std::move(history), std::move(redo),
          std::move(restarted)};
}

TEST(LevelInPlayText, ARecordReadsBackAsItWasWritten) {
  for (const LevelInPlay& r : {record("SDR", "L"), record("", "", "SD"), record("", "UL")}) {
    std::string error;
    const auto back = LevelInPlay::parse(r.text(), error);
    ASSERT_TRUE(back) << error << "\n" << r.text();
    EXPECT_EQ(*back, r);
  }
  // A line end of another system, and empty lines, are no fault.
  std::string error;
  EXPECT_TRUE(
      LevelInPlay::parse("quillon level in play 1\r\nset packs\r\n\r\nlevel 7\r\nboard 00000000000000ff\r\nhistory "
                         "R\r\nredo\r\nrestart\r\n",
                         error))
      << error;
}

TEST(LevelInPlayText, ABrokenRecordIsRefusedSayingWhy) {
  const std::string good = record("SD", "L").text();
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    std::string text;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", "first line"},
      {"quillon level in play 2\n", "first line"},
      {good.substr(good.find('\n') + 1), "first line"},
      {replaced("level 1", "level twelve"), "not a level number"},
      {replaced("level 1", "level 0"), "not a level number"},
      {replaced("level 1", "level 1x"), "not a level number"},
      {replaced("level 1", "level 99999999999"), "not a level number"},
      {replaced("board ", "board x"), "16 hexadecimal"},
      {replaced("board ", "board 0"), "16 hexadecimal"},
      {replaced("history SD", "history SDq"), "'q' is not a step letter"},
      {replaced("redo L", "redo l"), "'l' is not a step letter"},
      {replaced("set packs", "set"), "no level set"},
      {replaced("restart", "restarts"), "unknown key \"restarts\""},
      {good + "level 2\n", "\"level\" a second time"},
      {replaced("redo L\n", ""), "no \"redo\" line"},
      {good.substr(0, good.find("board")), "no \"board\" line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LevelInPlay::parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << "said \"" << error << "\" for\n" << c.text;
  }
}

TEST(LevelInPlayFit, OnlyMovesThatReplayAsRecordedOnTheSameLevelFit) {
  struct Case {
    LevelInPlay record;
    std::string misfit;  // part of the reason; empty: it fits
  };
  LevelInPlay otherSet = record("S");
  otherSet.levelSet = "collection own.txt";
  LevelInPlay otherLevel = record("S");
  otherLevel.level = 2;
  LevelInPlay otherBoard = record("S");
  otherBoard.board ^= 1;
  const std::vector<Case> cases = {
      {record(""), ""},
      {record("SDR"), ""},         // a push, then walks
      {record("SD", "L"), ""},     // a walk taken back
      {record("", "DS"), ""},      // everything taken back, newest last
      {record("", "", "SD"), ""},  // a restart, one undo from its moves
      {otherSet, "level set \"collection own.txt\""},
      {otherLevel, "of level 2, not of level 1"},
      {otherBoard, "not the board it was played on"},
      {record("R"), "step 1 was a walk and is a push"},
      {record("DV"), "step 2 was a push and is a walk"},
      {record("U"), "step 1 (a walk) is blocked"},
      {record("S", "R"), "redo step 1 was a walk and is a push"},
      {record("", "", "U"), "restart step 1 (a walk) is blocked"},
      {record("D", "", "S"), "restart's history beside moves"},
  };
  for (const Case& c : cases) {
    const std::string why = c.record.misfit(LevelInPlay::kPacks, 1, kRows);
    if (c.misfit.empty())
      EXPECT_EQ(why, "") << c.record.text();
    else
      EXPECT_NE(why.find(c.misfit), std::string::npos) << "said \"" << why << "\" for\n" << c.record.text();
  }
  EXPECT_NE(record("").misfit(LevelInPlay::kPacks, 1, {"#####", "# $.#", "#####"}), "");
}

using LevelInPlayScene = testing::GameSceneTest;

TEST_F(LevelInPlayScene, ARecordIsTakenOnceAndABrokenOneIsDroppedWithALogLine) {
  const auto data = engine::Application::persistentDataPath();
  const auto file = data / LevelInPlay::kFileName;
  EXPECT_FALSE(LevelInPlay::take(data));
  record("SD", "L").store(data);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(LevelInPlay::take(data), record("SD", "L"));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(LevelInPlay::take(data));
  {
    std::ofstream out(file, std::ios::binary);
    out << "quillon level in play 1\nset packs\nlevel -3\n";
  }
  EXPECT_FALSE(LevelInPlay::take(data));
  EXPECT_TRUE(engine::Log::Contains("The level in play")) << "no log line";
  EXPECT_FALSE(std::filesystem::exists(file)) << "a broken record is not read again at every start";
}

class LevelInPlayReload : public testing::GameSceneTest {
 protected:
  LevelInPlayReload() { LevelControl::keepsLevelInPlay = true; }
  ~LevelInPlayReload() override {
    LevelControl::keepsLevelInPlay = false;
    LevelControl::resume.reset();
  }
  [[nodiscard]] std::filesystem::path file() const {
    return engine::Application::persistentDataPath() / LevelInPlay::kFileName;
  }
  // The page reloads: the old scene goes and a new start takes the record.
  void reload(int level) {
    eng.reset();
    LevelControl::resume = LevelInPlay::take(engine::Application::persistentDataPath());
    startLevel(level);
    eng->step();
  }
};

TEST_F(LevelInPlayReload, TheLevelComesBackWithItsBoardStepsAndUndoHistory) {
  startLevel(1);
  press(engine::Key::Right);  // pushes the box
  press(engine::Key::Down);
  press(engine::Key::Left);
  press(engine::Key::U);  // the last walk taken back: redo can play it again
  eng->step();
  ASSERT_EQ(lc().StepsHistory, "SD");
  ASSERT_TRUE(std::filesystem::exists(file())) << "the moves are kept while the level is played";
  const rules::Board board = figure().board();
  const engine::Vec3 at = figure().transform().position();

  reload(1);
  EXPECT_EQ(lc().StepsHistory, "SD");
  EXPECT_EQ(lc().Steps, 2);
  EXPECT_EQ(figure().redoSteps(), "L");
  EXPECT_TRUE(figure().board() == board);
  EXPECT_LT((figure().transform().position() - at).sqrMagnitude(), 1e-6f) << "the figure stands where it stood";
  EXPECT_TRUE(atRest());
  // Taken back, the moves are the player's own: undo and redo go on from there.
  press(engine::Key::U);
  EXPECT_EQ(lc().StepsHistory, "S");
  press(engine::Key::Y);
  press(engine::Key::Y);
  EXPECT_EQ(lc().StepsHistory, "SDL");
  eng->step();
  // A second reload finds the record written again after the first.
  reload(1);
  EXPECT_EQ(lc().StepsHistory, "SDL");
}

TEST_F(LevelInPlayReload, ARecordThatDoesNotFitStartsTheLevelAfreshSayingWhy) {
  // Played on another board of level 1 (a pack changed since); a walk recorded as a push.
  LevelInPlay otherBoard = record("SD");
  otherBoard.board ^= 1;
  for (const LevelInPlay& r : {otherBoard, record("E")}) {
    r.store(engine::Application::persistentDataPath());
    engine::Log::Clear();
    reload(1);
    EXPECT_EQ(lc().Steps, 0);
    EXPECT_EQ(lc().StepsHistory, "");
    EXPECT_TRUE(engine::Log::Contains("The level in play is not taken back")) << r.text();
    eng.reset();
  }
}

TEST_F(LevelInPlayReload, ASolvedOrLeftLevelIsNoLongerKept) {
  startLevel(1);
  eng->step();
  EXPECT_FALSE(std::filesystem::exists(file())) << "a level's start has nothing to come back to";
  press(engine::Key::Right);
  eng->step();
  ASSERT_TRUE(std::filesystem::exists(file()));
  press(engine::Key::Right);  // the box onto its target
  for (int i = 0; i < 5; ++i) eng->step();
  EXPECT_FALSE(figure().RunCompleted);
  EXPECT_FALSE(std::filesystem::exists(file())) << "a solved level is not kept";

  eng.reset();
  startLevel(1);
  press(engine::Key::Down);
  eng->step();
  ASSERT_TRUE(std::filesystem::exists(file()));
  lc().menu();
  EXPECT_FALSE(std::filesystem::exists(file())) << "a level left for the menu is not kept";
}

}  // namespace
}  // namespace quillon
