/** @file LinkSolverTest.cpp The puzzle solver used to prove our levels have one solution. */
#include <gtest/gtest.h>

#include "tools/line/LevelMaker.hpp"
#include "tools/line/LinkSolver.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {
namespace {

TEST(LinkSolver, CountsSolutions) {
  struct Case {
    const char* puzzle;
    int solutions;
  };
  const Case cases[] = {
      {"A##A"
       "B##B"
       "C##C"
       "D##D",
       1},
      {"A#"
       "A#",
       1},           // round through the two empty cells
      {"A##A#", 0},  // not square
      {"A###", 0},   // one end point alone
      {"A##"
       "###"
       "##A",
       2},  // many ways round: counting stops at 2
      {"AB##"
       "####"
       "####"
       "##BA",
       0},  // the two lines would have to cross
      {"A#B"
       "###"
       "B#A",
       0},
  };
  for (const auto& c : cases) {
    LinkSolver solver(c.puzzle);
    EXPECT_EQ(solver.count(2), c.solutions) << c.puzzle;
  }
}

TEST(LinkSolver, SolutionIsTheSolvedGrid) {
  LinkSolver solver(
      "A##A"
      "B##B"
      "C##C"
      "D##D");
  ASSERT_EQ(solver.count(2), 1);
  EXPECT_EQ(solver.solution(), "AaaABbbBCccCDddD");
}

TEST(LinkSolver, MadeLevelsAreSolvedByTheirOwnSolution) {
  LevelMaker maker(5);
  for (int i = 0; i < 20; ++i) {
    const auto made = maker.uniqueLevel(5, 4, 200);
    ASSERT_TRUE(made);
    LinkSolver solver(made->puzzle);
    ASSERT_EQ(solver.count(3), 1);
    EXPECT_EQ(solver.solution(), made->solution);
  }
}

}  // namespace
}  // namespace quillon::line
