/** @file The forward solver against hand-counted levels, the backward search, and its limits. */
#include "game/search/Solver.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "game/search/BackwardSearch.hpp"
#include "authoring/Generator.hpp"
#include "authoring/LevelMetrics.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::authoring {
namespace {

rules::Board board(std::vector<std::string> rows) { return rules::Board::parse(rows); }

struct Counted {
  const char* name;
  std::vector<std::string> rows;
  int moves;
  int pushes;
};

// Move counts worked out by hand. Several are built so that the fewest pushes is not the
// fewest moves, which a push-optimal search (or one that folds the figure into its region)
// would get wrong.
const Counted kCounted[] = {
    {"one push", {"#####", "#@$.#", "#####"}, 1, 1},
    {"walk then push", {"######", "#@ $.#", "######"}, 2, 1},
    {"push down then along", {"#####", "#@  #", "# $ #", "#  .#", "#####"}, 5, 2},
    {"two boxes, one each way", {"#######", "#.$@$.#", "#######"}, 3, 2},
    {"push up the column", {"######", "#.   #", "#    #", "#$   #", "#@ ###", "######"}, 2, 2},
};

TEST(Solver, FindsTheFewestMoves) {
  for (const auto& c : kCounted) {
    const auto r = search::Solver::solve(board(c.rows));
    ASSERT_EQ(r.status, search::SolveResult::Status::Solved) << c.name << ": " << r.message;
    EXPECT_EQ(r.moves, c.moves) << c.name << " " << r.solution;
    EXPECT_EQ(r.pushes, c.pushes) << c.name << " " << r.solution;
    const auto m = LevelMetrics::measure(board(c.rows), r.solution);
    EXPECT_TRUE(m.solves) << c.name << ": " << m.problem;
    EXPECT_EQ(m.moves, c.moves) << c.name;
  }
}

TEST(Solver, StartSolvedNeedsAPushOffAndBack) {
  // The game notices completion only after a push, so a board that starts solved is not
  // done in zero moves.
  const auto r = search::Solver::solve(board({"######", "#    #", "# @* #", "#    #", "######"}));
  ASSERT_EQ(r.status, search::SolveResult::Status::Solved) << r.message;
  EXPECT_GE(r.pushes, 2);
  EXPECT_TRUE(LevelMetrics::measure(board({"######", "#    #", "# @* #", "#    #", "######"}), r.solution).solves);
}

TEST(Solver, AgreesWithTheBackwardSearchOnAHandMadeRoom) {
  const auto rows = std::vector<std::string>{
      "#######",
      "#     #",
      "# #$# #",
      "#  @  #",
      "#   . #",
      "#######"};
  const auto r = search::Solver::solve(board(rows));
  ASSERT_EQ(r.status, search::SolveResult::Status::Solved);
  auto built = search::SearchGrid::build(board(rows));
  const auto& grid = std::get<search::SearchGrid>(built);
  search::BackwardSearch back(grid, std::size_t{64} << 20);
  back.run();
  ASSERT_TRUE(back.complete());
  EXPECT_EQ(r.moves, back.depth(grid.start()));
}

TEST(Solver, ReportsUnsolvableAndBadLevels) {
  EXPECT_EQ(search::Solver::solve(board({"#####", "#@.$#", "#####"})).status, search::SolveResult::Status::Unsolvable);
  EXPECT_EQ(search::Solver::solve(board({"######", "#@$..#", "######"})).status, search::SolveResult::Status::Unsolvable);
  const auto open = search::Solver::solve(board({"#####", "#@$. ", "#####"}));
  EXPECT_EQ(open.status, search::SolveResult::Status::BadLevel);
  EXPECT_NE(open.message.find("open"), std::string::npos);
  EXPECT_EQ(search::Solver::solve(board({"#####", "# $.#", "#####"})).status, search::SolveResult::Status::BadLevel);
}

TEST(Solver, StopsAtItsMemoryBoundWithAClearAnswer) {
  const std::vector<std::string> rows{
      "##########",
      "#@   $  .#",
      "#  $   . #",
      "# $  #  .#",
      "#   $  . #",
      "##########"};
  search::SolveLimits tight;
  tight.maxBytes = 4096;
  const auto r = search::Solver::solve(board(rows), tight);
  EXPECT_EQ(r.status, search::SolveResult::Status::OutOfMemory);
  EXPECT_NE(r.message.find("memory bound"), std::string::npos);
  EXPECT_TRUE(r.solution.empty());
}

TEST(Solver, AgreesWithTheBackwardSearchOnGeneratedRooms) {
  // Two independent searches (forward over pushes with A*, backward over pulls breadth
  // first) must give the same count for every start the generator picks.
  PackPlan plan = packPlans()[1];
  plan.climbSteps = 0;  // plain random rooms keep the test quick
  int checked = 0;
  for (int room = 0; room < 16; ++room) {
    const auto result = Generator::makeRoom(plan, 99, room);
    for (const auto& c : result.candidates) {
      const auto r = search::Solver::solve(rules::Board::parse(c.rows));
      ASSERT_EQ(r.status, search::SolveResult::Status::Solved) << r.message;
      EXPECT_EQ(r.moves, c.moves) << "room " << room;
      const auto m = LevelMetrics::measure(rules::Board::parse(c.rows), c.solution);
      EXPECT_TRUE(m.solves) << m.problem;
      EXPECT_EQ(m.moves, c.moves);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(Generator, SameSeedSameRoom) {
  PackPlan plan = packPlans()[1];
  plan.climbSteps = 6;
  const auto a = Generator::makeRoom(plan, 5, 3), b = Generator::makeRoom(plan, 5, 3);
  ASSERT_EQ(a.candidates.size(), b.candidates.size());
  for (std::size_t i = 0; i < a.candidates.size(); ++i) EXPECT_EQ(a.candidates[i].line(), b.candidates[i].line());
}

}  // namespace
}  // namespace quillon::authoring
