/** @file The auto mode in slices: any slice size gives the answer of one whole call, stage for stage. */
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "game/search/AutoSolve.hpp"
#include "tests/game/search/SameResult.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

SolveResult inSlices(const rules::Board& b, const SolveLimits& limits, std::uint64_t slice, int& calls) {
  AutoSolve proof(b, limits);
  calls = 0;
  while (!proof.advance(slice)) ++calls;
  EXPECT_TRUE(proof.done());
  EXPECT_TRUE(proof.advance(slice));  // nothing more to do
  return proof.result();
}

// Real levels that end in each stage (the first forward run, the first try towards the
// growing backward search, a later one), and positions of random play
// on them with the stages cut short so that every stage and the last forward search run:
// slices of 1, 7 and 1000 states give Solver::solve's answer in auto mode.
TEST(AutoSolve, AnySlicesGiveTheAnswerOfOneWholeCall) {
  const auto& levels = testing::shippedLevels();
  std::mt19937 rng(31);
  int sliced = 0;
  for (const int n : {120, 341, 668}) {
    const rules::Board level = levels[static_cast<std::size_t>(n - 1)].board();
    for (int variant = 0; variant < 3; ++variant) {
      SolveLimits limits;
      limits.mode = SolveMode::Auto;
      limits.maxBytes = std::size_t{512} << 20;
      rules::Board b = level;
      if (variant > 0) {
        b = testing::randomWalk(level, 20, rng);
        limits.maxBytes = std::size_t{4} << 20;  // the growing backward search passes its half
        limits.autoForwardExpanded = 3;
        limits.autoMeetExpanded = 3;
        limits.autoGrowthFrom = 64;
        limits.autoGrowthShare = variant == 1 ? 1 : 1000;
      }
      const SolveResult whole = Solver::solve(b, limits);
      const std::string what = "level " + std::to_string(n) + " variant " + std::to_string(variant);
      if (variant == 0) {
        ASSERT_EQ(whole.status, SolveResult::Status::Solved) << what << ": " << whole.message;
        EXPECT_EQ(whole.moves, levels[static_cast<std::size_t>(n - 1)].bestMove) << what;
      }
      for (const std::uint64_t slice : {1u, 7u, 1000u}) {
        if (n == 668 && slice < 1000) continue;  // millions of backward positions
        int calls = 0;
        testing::expectSameResult(inSlices(b, limits, slice, calls), whole, what + " slice " + std::to_string(slice));
        sliced += calls > 0;
      }
    }
  }
  EXPECT_GT(sliced, 0);
}

}  // namespace
}  // namespace quillon::search
