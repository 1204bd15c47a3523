/** @file Tests of the board's move rules, undo and solved test. */
#include "game/core/Board.hpp"

#include <gtest/gtest.h>

namespace quillon::rules {
namespace {

// Checks the board rules on small maps written as rows of text, which one helper parses into a
// fresh board for each case, so no test depends on another. Steps are asked for by direction or by
// letters, and an accepted step yields a record that undo takes back. Whole boards are compared by
// equality, so a stray change to the figure or a box shows up as well as the expected one.
Board make(std::vector<std::string> rows) { return Board::parse(rows); }

TEST(Board, ParsesEveryMapCharacter) {
  const Board b = make({"#####", "#@$.#", "#*+x#", "#####"});
  EXPECT_EQ(b.width(), 5);
  EXPECT_EQ(b.height(), 4);
  // Cells are given as row, then column, both counted from 0 at the top left.
  EXPECT_TRUE(b.isWall({0, 0}));
  EXPECT_TRUE(b.hasPlayer());
  // '+' in a later row wins over '@' in an earlier one, as the level reader places the figure.
  EXPECT_EQ(b.player(), (Cell{2, 2}));
  EXPECT_TRUE(b.hasBox({1, 2}));
  EXPECT_FALSE(b.isTarget({1, 2}));
  EXPECT_TRUE(b.isTarget({1, 3}));
  EXPECT_TRUE(b.hasBox({2, 1}));
  EXPECT_TRUE(b.isTarget({2, 1}));
  EXPECT_TRUE(b.isTarget({2, 2}));
  EXPECT_TRUE(b.isFree({2, 3}));  // an unknown character is an empty cell
  // '.', '*' and '+' each hold a target, while only '$' and '*' hold a box, so one box of two
  // already stands on a target.
  EXPECT_EQ(b.targetCount(), 3);
  EXPECT_EQ(b.boxCount(), 2);
  EXPECT_EQ(b.boxesOnTargets(), 1);
  EXPECT_FALSE(b.solved());
}

struct StepCase {
  const char* name;
  std::vector<std::string> rows;
  Direction direction;
  StepKind kind;
};

TEST(Board, DecidesWalkPushOrBlocked) {
  const StepCase cases[] = {
      {"walk onto floor", {"#####", "# @ #", "#####"}, Direction::Right, StepKind::Walk},
      {"walk onto a target is a walk", {"#####", "# @.#", "#####"}, Direction::Right, StepKind::Walk},
      {"wall", {"####", "#@ #", "####"}, Direction::Left, StepKind::Blocked},
      {"push onto floor", {"######", "#@$  #", "######"}, Direction::Right, StepKind::Push},
      {"push a box off its target", {"######", "#@*. #", "######"}, Direction::Right, StepKind::Push},
      {"box against wall", {"####", "#@$#", "####"}, Direction::Right, StepKind::Blocked},
      {"two boxes in a row", {"######", "#@$$ #", "######"}, Direction::Right, StepKind::Blocked},
      {"box against box on target", {"######", "#@$* #", "######"}, Direction::Right, StepKind::Blocked},
      {"vertical push", {"###", "#@#", "#$#", "# #", "###"}, Direction::Down, StepKind::Push},
      {"outside the map text is free", {"@$"}, Direction::Right, StepKind::Push},
  };
  for (const auto& c : cases) {
    Board b = make(c.rows);
    // The copy proves that a refused step changes nothing, and gives the cell an accepted step
    // must start from.
    const Board before = b;
    EXPECT_EQ(b.classify(c.direction), c.kind) << c.name;
    const auto step = b.apply(c.direction);
    if (c.kind == StepKind::Blocked) {
      EXPECT_FALSE(step) << c.name;
      EXPECT_EQ(b, before) << c.name;
    } else {
      ASSERT_TRUE(step) << c.name;
      EXPECT_EQ(step->push, c.kind == StepKind::Push) << c.name;
      EXPECT_EQ(b.player(), before.player().moved(c.direction)) << c.name;
    }
  }
}

TEST(Board, PushMovesTheBoxAndKeepsTheTargetCount) {
  Board b = make({"#######", "#@*.  #", "#######"});
  EXPECT_EQ(b.boxesOnTargets(), 1);
  ASSERT_TRUE(b.apply(Direction::Right));
  EXPECT_FALSE(b.hasBox({1, 2}));
  EXPECT_TRUE(b.hasBox({1, 3}));
  // The box went from the target in column 2 to the one in column 3, so the count stays 1 of 2;
  // the next push puts it on plain floor in column 4.
  EXPECT_EQ(b.boxesOnTargets(), 1);
  EXPECT_FALSE(b.solved());  // the target it left is empty now
  ASSERT_TRUE(b.apply(Direction::Right));
  EXPECT_EQ(b.boxesOnTargets(), 0);
  EXPECT_FALSE(b.solved());
}

TEST(Board, UndoRestoresEveryBoardOfAWalk) {
  Board b = make({"########", "#  .   #", "# @$ $ #", "#  .   #", "########"});
  std::vector<Board> seen{b};
  std::vector<Step> taken;
  // Letter case does not matter here: the first 'r' pushes and the first 'R' only walks. Two
  // letters meet two boxes in a row and are refused, so eight of the ten are recorded.
  for (char c : std::string("rrludRRull")) {
    if (auto s = b.apply(*directionFromSolutionLetter(c))) {
      taken.push_back(*s);
      seen.push_back(b);
    }
  }
  ASSERT_GE(taken.size(), 6u);
  while (!taken.empty()) {
    b.undo(taken.back());
    taken.pop_back();
    // The list of boards starts with the opening one and so is one longer than the steps; dropping
    // the last leaves the board from before the undone step.
    seen.pop_back();
    EXPECT_EQ(b, seen.back());
  }
}

// After the walk the box stands right in front of the figure, so only the step's push flag tells
// undo not to pull it back.
TEST(Board, UndoOfAWalkLeavesANeighbouringBox) {
  Board b = make({"######", "#@ $ #", "######"});
  const auto s = b.apply(Direction::Right);
  ASSERT_TRUE(s && !s->push);
  b.undo(*s);
  EXPECT_EQ(b.player(), (Cell{1, 1}));
  EXPECT_TRUE(b.hasBox({1, 3}));
}

TEST(Board, SolvedCountsTargetsNotBoxes) {
  EXPECT_TRUE(make({"#####", "#@* #", "#####"}).solved());
  EXPECT_TRUE(make({"######", "#@*$ #", "######"}).solved());   // a spare box
  EXPECT_FALSE(make({"######", "#@*. #", "######"}).solved());  // a spare target
  EXPECT_TRUE(make({"####", "#@ #", "####"}).solved());          // no targets: nothing to fill
}

TEST(Board, NoFigureBlocksEverything) {
  Board b = make({"#####", "# $.#", "#####"});
  EXPECT_FALSE(b.hasPlayer());
  for (auto d : kDirections) EXPECT_FALSE(b.apply(d));
}

TEST(Board, BoxPushedOffTheMapTextStaysThere) {
  Board b = make({"@$"});
  ASSERT_TRUE(b.apply(Direction::Right));
  EXPECT_TRUE(b.hasBox({0, 2}));
  EXPECT_EQ(b.boxCount(), 1);
  ASSERT_TRUE(b.apply(Direction::Right));
  EXPECT_TRUE(b.hasBox({0, 3}));
  EXPECT_FALSE(b.hasBox({0, 2}));
  // Undo needs only the direction and the push flag, so a step built by hand works: the figure
  // returns from column 2 to 1 and the box from 3 to 2.
  b.undo({Direction::Right, true});
  EXPECT_TRUE(b.hasBox({0, 2}));
  EXPECT_EQ(b.player(), (Cell{0, 1}));
}

TEST(Board, PlayStopsAtABlockedLetter) {
  Board b = make({"#####", "#@$.#", "#####"});
  EXPECT_FALSE(b.play("RR"));
  // The first push stays in force although the second, against the wall, makes the play fail.
  EXPECT_TRUE(b.solved());
  Board c = make({"#####", "#@$.#", "#####"});
  // Characters that are no direction letters are skipped, not treated as blocked, so one step
  // remains.
  const auto steps = c.play("x R\n");
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->size(), 1u);
  EXPECT_TRUE(c.solved());
}

TEST(Board, RowsPrintTheBoardBack) {
  const std::vector<std::string> rows{"  ####", "###  #", "#@$*.#", "#+ ..#", "######"};
  // Two figures: the later one wins, so the first '@' prints as floor.
  const auto printed = make(rows).rows();
  EXPECT_EQ(printed[2], "# $*.#");
  EXPECT_EQ(printed[3], "#+ ..#");
  EXPECT_EQ(printed[0], "  ####");
}

}  // namespace
}  // namespace quillon::rules
