/** @file Tables for the star score, the first-completion bonus rule and the auto-solve price. */
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "game/LevelScoring.hpp"

namespace quillon {
namespace {

struct StarCase {
  std::int32_t steps, best, stars;
};

TEST(LevelScoringTest, StarsFollowTheFloatQuotient) {
  // 24/20 and 6/5 are exactly 1.2 in double arithmetic (2 stars) but just above it once the
  // quotient is rounded to float (1 star): these rows catch a score computed in double.
  const StarCase cases[] = {
      {20, 20, 3}, {21, 20, 3}, {22, 20, 2}, {24, 20, 1}, {28, 20, 1}, {29, 20, 0}, {6, 5, 1},   {12, 10, 1},
      {7, 5, 1},   {8, 5, 0},   {1, 466, 3}, {10, 10, 3}, {11, 10, 2}, {14, 10, 1}, {15, 10, 0}, {466, 10, 0},
  };
  for (const StarCase& c : cases)
    EXPECT_EQ(challengeStars(c.steps, c.best), c.stars) << c.steps << " steps against " << c.best;
}

TEST(LevelScoringTest, MissingBestCountScoresNothingInsteadOfDividingByZero) {
  EXPECT_EQ(challengeStars(5, 0), 0);
  EXPECT_EQ(challengeStars(0, 0), 0);
  EXPECT_EQ(challengeStars(5, -3), 0);
}

TEST(LevelScoringTest, BonusOnlyForAFirstHandMadeCompletionWithinTheBest) {
  struct Case {
    bool autoSolving;
    std::int32_t stored, steps, best;
    bool bonus;
  };
  const Case cases[] = {
      {false, 0, 20, 20, true},    // first completion, exactly the best
      {false, 0, 12, 20, true},    // better than the best
      {false, 0, 21, 20, false},   // one step more than the best
      {true, 0, 20, 20, false},    // auto-solved
      {false, 25, 20, 20, false},  // solved before
      {false, -1, 20, 20, false},  // a locked level (reached through "next level")
  };
  for (const Case& c : cases)
    EXPECT_EQ(earnsBonusDiamond(c.autoSolving, c.stored, c.steps, c.best), c.bonus)
        << "auto " << c.autoSolving << " stored " << c.stored << " steps " << c.steps;
}

TEST(LevelScoringTest, AutoSolvePriceByPack) {
  const std::pair<std::int32_t, std::optional<std::int32_t>> cases[] = {
      {1, 1},
      {150, 1},
      {151, 2},
      {300, 2},
      {301, 3},
      {450, 3},
      {451, 4},
      {600, 4},
      {601, 5},
      {750, 5},
      {0, std::nullopt},
      {751, std::nullopt},
      {-4, std::nullopt},
  };
  for (const auto& [level, price] : cases) EXPECT_EQ(autoSolvePrice(level), price) << "level " << level;
}

TEST(LevelScoringTest, FollowingLevelWrapsAfterTheLast) {
  EXPECT_EQ(followingLevel(1), 2);
  EXPECT_EQ(followingLevel(749), 750);
  EXPECT_EQ(followingLevel(750), 1);
}

}  // namespace
}  // namespace quillon
