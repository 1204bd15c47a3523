/** @file The board's tokens through the driver as a separate process: tap, redo, restart undo, the hint and the
 * deadlock warning, with their JSON keys. */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/GameProcess.hpp"
#include "tests/e2e/JsonReader.hpp"

namespace quillon::testing {
namespace {

// Level 1 of the scene fixtures: "# @$ .#" over two empty rows; two pushes right solve it.
class BoardControlsDriverTest : public GameProcessTest {
 protected:
  JsonValue play(const std::string& script) {
    const Outcome r = run({"--headless", "--level", "1", "--play", script});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return JsonValue::parse(r.out);
  }
};

std::vector<std::pair<int, int>> cells(const JsonValue& list) {
  std::vector<std::pair<int, int>> out;
  for (const auto& b : list.array()) out.emplace_back(b["row"].integer(), b["col"].integer());
  return out;
}

TEST_F(BoardControlsDriverTest, ATapWalksAndRedoPlaysUndoneStepsBack) {
  JsonValue j = play("tap:3,5");
  EXPECT_EQ(j["steps"].integer(), 5);
  EXPECT_EQ(j["player"]["row"].integer(), 3);
  EXPECT_EQ(j["player"]["col"].integer(), 5);
  EXPECT_FALSE(j["tap"]["walking"].boolean());
  j = play("tap:3,5 undo undo redo");
  EXPECT_EQ(j["steps"].integer(), 4);
  EXPECT_EQ(j["redoSteps"].integer(), 1);
}

TEST_F(BoardControlsDriverTest, ATappedBoxGoesToTheTappedCell) {
  const JsonValue j = play("tap:1,3 tap:1,4");
  EXPECT_EQ(cells(j["boxes"]), (std::vector<std::pair<int, int>>{{1, 4}}));
  EXPECT_EQ(j["steps"].integer(), 1);
  EXPECT_TRUE(j["tap"]["selected"].isNull());
  EXPECT_FALSE(j["tap"]["refused"].boolean());
  // Down would need the figure inside the top wall.
  EXPECT_TRUE(play("tap:1,3 tap:2,3")["tap"]["refused"].boolean());
  EXPECT_TRUE(play("tap:1,3")["tap"]["selected"]["col"].integer() == 3);
  EXPECT_TRUE(play("tap:0,0")["tap"]["refused"].boolean());
}

TEST_F(BoardControlsDriverTest, OneUndoAfterARestartBringsTheStepsBack) {
  JsonValue j = play("down right restart");
  EXPECT_EQ(j["steps"].integer(), 0);
  EXPECT_TRUE(j["restartUndoable"].boolean());
  j = play("down right restart undo");
  EXPECT_EQ(j["steps"].integer(), 2);
  EXPECT_EQ(j["stepsHistory"].string(), "DR");
  EXPECT_FALSE(j["restartUndoable"].boolean());
}

TEST_F(BoardControlsDriverTest, TheHintTokenWaitsForTheAnswer) {
  const JsonValue j = play("hint");
  const JsonValue& a = j["hint"]["answer"];
  EXPECT_TRUE(a["solvable"].boolean());
  EXPECT_EQ(a["direction"].string(), "right");
  EXPECT_TRUE(a["push"].boolean());
  EXPECT_EQ(a["movesLeft"].integer(), 2);
  EXPECT_EQ(a["source"].string(), "table");
  EXPECT_TRUE(j["hint"]["arrow"].boolean());
  EXPECT_EQ(j["labels"]["HintText"].string().find("2 moves left") != std::string::npos, true);
}

TEST_F(BoardControlsDriverTest, ABoxPushedIntoACornerIsNamedAndTheHintCountsTheUndos) {
  const JsonValue j = play("down right right up left left hint");
  EXPECT_EQ(cells(j["deadlock"]), (std::vector<std::pair<int, int>>{{1, 1}}));
  const JsonValue& a = j["hint"]["answer"];
  EXPECT_FALSE(a["solvable"].boolean());
  EXPECT_EQ(a["undosToSolvable"].integer(), 1);
  EXPECT_TRUE(play("down right right up left left undo")["deadlock"].array().empty());
}

// A shipped level whose hint table is only kept in part: the first pushes leave a position no
// check of single boxes, pairs or triples sees, that the warning's search proves lost. The
// driver waits for that search after every token, so the answer is there whatever the machine.
TEST_F(BoardControlsDriverTest, APositionOnlyTheSearchProvesLostIsWarnedWithItsGroup) {
  assets = std::filesystem::path(QUILLON_SOURCE_DIR) / "assets";
  const Outcome r = run({"--headless", "--level", "604", "--play", "right right up"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const JsonValue j = JsonValue::parse(r.out);
  // The position after those three steps: two pushes right, a step up.
  EXPECT_EQ(j["stepsHistory"].string(), "SSV");
  EXPECT_EQ(std::make_pair(j["player"]["row"].integer(), j["player"]["col"].integer()), std::make_pair(7, 7));
  EXPECT_EQ(cells(j["boxes"]),
            (std::vector<std::pair<int, int>>{{4, 7}, {5, 3}, {6, 7}, {7, 3}, {7, 9}, {8, 1}, {8, 2}, {8, 8}}));
  EXPECT_FALSE(j["hint"]["tableReady"].boolean());
  // Five of the eight boxes are lost together; the other three have no part in it.
  EXPECT_EQ(cells(j["deadlock"]), (std::vector<std::pair<int, int>>{{4, 7}, {6, 7}, {7, 3}, {8, 1}, {8, 2}}));
  EXPECT_TRUE(j["undoOffer"].boolean());
}

TEST_F(BoardControlsDriverTest, BadTapTokensAreRefused) {
  for (const std::string token : {"tap:1", "tap:a,b", "tap:1,", "tap:999,999"}) {
    SCOPED_TRACE(token);
    const Outcome r = run({"--headless", "--level", "1", "--play", token});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
}  // namespace quillon::testing
