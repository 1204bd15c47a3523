/** @file Move text: written from steps, read back by replay, and each way an import goes wrong. */
#include <gtest/gtest.h>

#include "game/search/MoveText.hpp"

namespace quillon::search {
namespace {

const rules::Board kLevel = rules::Board::parse({"#####", "#@  #", "# $ #", "#  .#", "#####"});

TEST(MoveText, WritesWhatItReads) {
  const auto r = MoveText::read(kLevel, "rDl\r\n dR\n");
  EXPECT_TRUE(r.problem.empty()) << r.problem;
  EXPECT_TRUE(r.solves);
  EXPECT_TRUE(r.casesAgree);
  EXPECT_EQ(MoveText::write(r.steps), "rDldR");
}

TEST(MoveText, SaysWhatIsWrongAndWhere) {
  struct Case {
    const char* text;
    const char* problem;  // part of it; empty: none
    bool solves, casesAgree;
    std::size_t steps;
  } cases[] = {
      {"rdldr", "", true, false, 5},  // lower case pushes still replay
      {"rD", "", false, true, 2},     // legal but not finished
      {"rD\nlx", "line 2, column 2: 'x'", false, true, 3},
      {"uu", "line 1, column 1: move 1 ('u') is blocked", false, true, 0},
      {"", "", false, true, 0},
  };
  for (const auto& c : cases) {
    const auto r = MoveText::read(kLevel, c.text);
    if (*c.problem)
      EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.text << ": " << r.problem;
    else
      EXPECT_TRUE(r.problem.empty()) << c.text << ": " << r.problem;
    EXPECT_EQ(r.solves, c.solves) << c.text;
    EXPECT_EQ(r.casesAgree, c.casesAgree) << c.text;
    EXPECT_EQ(r.steps.size(), c.steps) << c.text;
  }
}

}  // namespace
}  // namespace quillon::search
