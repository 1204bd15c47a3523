/** @file Replay figures (box changes, pushed boxes, early solve) and the symmetry-free map key. */
#include "authoring/LevelMetrics.hpp"

#include <gtest/gtest.h>

#include "authoring/Candidate.hpp"

namespace quillon::authoring {
namespace {

rules::Board board(std::vector<std::string> rows) { return rules::Board::parse(rows); }

TEST(LevelMetrics, CountsBoxChangesByIdentityNotByCell) {
  // Two boxes walk side by side to their targets: one after the other is one change;
  // taking turns is a change at every push after the first, although the two boxes pass
  // over cells the other used, so the count must follow boxes, not cells.
  const auto rows = std::vector<std::string>{"########", "#@$  . #", "# $  . #", "#      #", "########"};
  const auto good = LevelMetrics::measure(board(rows), "RRRddllluRRR");
  EXPECT_TRUE(good.solves) << good.problem;
  EXPECT_EQ(good.pushes, 6);
  EXPECT_EQ(good.boxChanges, 1);
  EXPECT_EQ(good.boxesPushed, 2);
  const auto mixed = LevelMetrics::measure(board(rows), "RldRuRldRuRldR");
  EXPECT_TRUE(mixed.solves) << mixed.problem;
  EXPECT_EQ(mixed.boxChanges, 5);
  EXPECT_DOUBLE_EQ(mixed.difficulty, LevelMetrics::difficultyOf(5, 6));
}

TEST(LevelMetrics, RefusesFaultySolutions) {
  const auto rows = std::vector<std::string>{"#######", "#@$. .#", "#   $ #", "#######"};
  struct Case {
    const char* solution;
    const char* problem;
  };
  const Case cases[] = {
      {"L", "blocked"},
      {"Rx", "not a direction"},
      {"R", "not solved"},
      {"r", "not solved"},  // a walk letter where a push happens still pushes: same as R
  };
  for (const auto& c : cases) {
    const auto m = LevelMetrics::measure(board(rows), c.solution);
    EXPECT_FALSE(m.solves) << c.solution;
    EXPECT_NE(m.problem.find(c.problem), std::string::npos) << c.solution << ": " << m.problem;
  }
  // Solved one move before the end: the game would stop there, so the count would be wrong.
  const auto early = LevelMetrics::measure(board({"######", "#@$. #", "######"}), "Rr");
  EXPECT_FALSE(early.solves);
  EXPECT_NE(early.problem.find("before the solution ends"), std::string::npos);
}

TEST(CanonicalMap, EqualUpToRotationAndMirror) {
  const std::vector<std::string> a{"#####", "#@$.#", "#  ##", "####"};
  const std::vector<std::string> mirrored{"#####", "#.$@#", "##  #", " ####"};
  const std::vector<std::string> turned{"####", "#@ #", "#$ #", "#.##", "###"};
  const std::vector<std::string> other{"#####", "#@ .#", "# $##", "####"};
  EXPECT_EQ(canonicalMap(a), canonicalMap(mirrored));
  EXPECT_EQ(canonicalMap(a), canonicalMap(turned));
  EXPECT_NE(canonicalMap(a), canonicalMap(other));
}

TEST(Candidate, LineRoundTrips) {
  Candidate c{12, 30, 9, 4, 3, 3, true, {"#####", "#@$.#", "#####"}, "rRuL"};
  const auto back = Candidate::parse(c.line());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->line(), c.line());
  EXPECT_FALSE(Candidate::parse("C\t1\tx\t"));
  EXPECT_FALSE(Candidate::parse("garbage"));
}

}  // namespace
}  // namespace quillon::authoring
