/** @file Tests of the step letters: the game's history alphabet and the solution alphabet. */
#include "game/core/Direction.hpp"

#include <gtest/gtest.h>

namespace quillon::rules {
namespace {

struct LetterCase {
  Direction direction;
  char walkHistory, pushHistory, walkSolution, pushSolution;
};

TEST(Direction, LettersOfEveryStep) {
  // The push letters are not the walk letters shifted: up V, down E, left M, right S.
  const LetterCase cases[] = {
      {Direction::Up, 'U', 'V', 'u', 'U'},
      {Direction::Down, 'D', 'E', 'd', 'D'},
      {Direction::Left, 'L', 'M', 'l', 'L'},
      {Direction::Right, 'R', 'S', 'r', 'R'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(historyLetter({c.direction, false}), c.walkHistory);
    EXPECT_EQ(historyLetter({c.direction, true}), c.pushHistory);
    EXPECT_EQ(solutionLetter({c.direction, false}), c.walkSolution);
    EXPECT_EQ(solutionLetter({c.direction, true}), c.pushSolution);
    EXPECT_EQ(stepFromHistoryLetter(c.walkHistory), (Step{c.direction, false}));
    EXPECT_EQ(stepFromHistoryLetter(c.pushHistory), (Step{c.direction, true}));
    EXPECT_EQ(directionFromSolutionLetter(c.walkSolution), c.direction);
    EXPECT_EQ(directionFromSolutionLetter(c.pushSolution), c.direction);
  }
}

TEST(Direction, ForeignCharactersAreNoSteps) {
  for (char c : {'x', ' ', '\r', 'v', 'e', 'm', 's', '0'}) {
    EXPECT_FALSE(stepFromHistoryLetter(c)) << c;
  }
  for (char c : {'x', ' ', 'V', 'E', 'M', 'S'}) {
    EXPECT_FALSE(directionFromSolutionLetter(c)) << c;
  }
}

TEST(Direction, HistoryAndSolutionConvertBothWays) {
  EXPECT_EQ(historyToSolution("RSVULMDE"), "rRUulLdD");
  EXPECT_EQ(solutionToHistory("rRUulLdD"), "RSVULMDE");
  EXPECT_EQ(solutionToHistory("r x\nR"), "RS");
}

}  // namespace
}  // namespace quillon::rules
