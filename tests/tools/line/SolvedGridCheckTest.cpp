/** @file SolvedGridCheckTest.cpp The solved-grid check and its path tracer. */
#include <gtest/gtest.h>

#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {
namespace {

/// One line snaking row by row through a D x D grid, end points on its two ends.
std::string snake(int d) {
  std::string g(static_cast<std::size_t>(d * d), 'a');
  g.front() = 'A';
  const int last = (d % 2 == 1) ? d * d - 1 : d * (d - 1);  // odd rows end on the left
  g[static_cast<std::size_t>(last)] = 'A';
  return g;
}

TEST(SolvedGridCheck, Cases) {
  struct Case {
    const char* name;
    std::string grid;
    bool good;
  };
  const Case cases[] = {
      {"AaAa: right, down, left", "AaAa", true},
      {"AaaA: joined but cell 2 never passed", "AaaA", false},
      {"three lines, C turning back along row 3", "AaaABbbBCcccCccc", true},
      {"a 7 x 7 snake: 48 steps", snake(7), true},
      {"an 8 x 8 snake: 63 steps exceed the limit", snake(8), false},
      {"a letter with one end point", "Aaaa", false},
      {"a third end point of a joined letter is skipped", "AaAA", true},
      {"an empty cell always fails", "Aa#A", false},
      {"an empty text is no grid", "", false},
      {"a stray carriage return", "AaAa\r", false},
      {"two colours side by side", "ABAB", true},
      {"a colour with its only end point", "ABab", false},
      {"end points that touch directly", "AABB", true},
      {"no end points at all", "123456789", false},
      {"path cells without end points", "aaaa", false},
  };
  for (const auto& c : cases) {
    SolvedGridCheck check;
    EXPECT_EQ(check.CheckIsGoodLevel(c.grid), c.good) << c.name;
  }
}

TEST(SolvedGridCheck, CountsAndWidthAreLeftInTheFields) {
  SolvedGridCheck check;
  ASSERT_TRUE(check.CheckIsGoodLevel("AaaABbbBCcccCccc"));
  EXPECT_EQ(check.Dimension, 4);
  EXPECT_EQ(check.UpperLetterCount, 3);
  EXPECT_EQ(check.CompletedLineCount, 3);
  ASSERT_FALSE(check.CheckIsGoodLevel(snake(8)));
  EXPECT_EQ(check.Dimension, 8);
  EXPECT_EQ(check.UpperLetterCount, 2);  // both end points counted, neither finished
  EXPECT_EQ(check.CompletedLineCount, 0);
}

TEST(SolvedGridCheck, TracerPrefersRightLeftBelowAbove) {
  SolvedGridCheck check;
  check.LevelData =
      "aaa"
      "aAa"
      "aaa";
  check.Dimension = 3;
  check.PrePosition = -1;
  EXPECT_EQ(check.FindNextPoint(4), 5);
  check.PrePosition = 5;
  EXPECT_EQ(check.FindNextPoint(4), 3);
  check.LevelData =
      "bab"
      "bAb"
      "bbb";
  check.PrePosition = -1;
  EXPECT_EQ(check.FindNextPoint(4), 1);  // only above matches
  check.LevelData =
      "bbb"
      "bAb"
      "bbb";
  EXPECT_EQ(check.FindNextPoint(4), 4);  // nothing matches
  check.LevelData =
      "aaa"
      "abb"
      "bbb";
  check.PrePosition = -1;
  EXPECT_EQ(check.FindNextPoint(2), 1);  // cell 3 is not "right of" cell 2
}

}  // namespace
}  // namespace quillon::line
