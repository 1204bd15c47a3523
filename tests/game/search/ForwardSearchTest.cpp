/** @file The forward search in slices: any slice size gives the answer of one whole call. */
#include <limits>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "game/search/ForwardSearch.hpp"
#include "game/search/Solver.hpp"
#include "tests/game/search/SameResult.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

constexpr auto kWhole = std::numeric_limits<std::uint64_t>::max();

SearchGrid gridOf(const rules::Board& level) {
  auto built = SearchGrid::build(level);
  EXPECT_TRUE(std::holds_alternative<SearchGrid>(built));
  return std::get<SearchGrid>(std::move(built));
}

SolveResult inSlices(const SearchGrid& grid, const SolveLimits& limits, const BackwardSearch* perimeter,
                     std::uint64_t slice, int& calls) {
  ForwardSearch search(grid, limits, grid.start(), perimeter);
  calls = 0;
  while (!search.runSlice(slice)) {
    ++calls;
    EXPECT_FALSE(search.finished());
  }
  EXPECT_TRUE(search.finished());
  EXPECT_TRUE(search.runSlice(slice));  // a call after the end does nothing
  return search.result();
}

// Slices of 1, 7 and 1000 states give the whole call's answer, state for state, alone and
// towards a backward search that stopped early, and with a state limit and a memory bound
// that end the search on the same state whatever the slices.
TEST(ForwardSearch, AnySlicesGiveTheAnswerOfOneWholeCall) {
  const auto& levels = testing::shippedLevels();
  for (const int n : {200, 400, 450, 597}) {
    const rules::Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const SearchGrid grid = gridOf(level);
    BackwardSearch near(grid, std::size_t{1} << 20);
    (void)near.runUntil(grid.start());
    for (int variant = 0; variant < 4; ++variant) {
      SolveLimits limits;
      limits.maxBytes = std::size_t{64} << 20;
      if (variant == 2) limits.maxExpanded = 333;
      if (variant == 3) limits.maxBytes = std::size_t{256} << 10;
      const BackwardSearch* perimeter = variant == 1 && !near.complete() ? &near : nullptr;
      if (n == 597 && variant < 2) continue;  // seconds of search: the limits end it early
      int calls = 0;
      const SolveResult whole = inSlices(grid, limits, perimeter, kWhole, calls);
      EXPECT_EQ(calls, 0);
      const std::string what = "level " + std::to_string(n) + " variant " + std::to_string(variant);
      if (variant < 2) {
        EXPECT_EQ(whole.status, SolveResult::Status::Solved) << what;
        EXPECT_EQ(whole.moves, levels[static_cast<std::size_t>(n - 1)].bestMove) << what;
      }
      if (variant == 2) {
        EXPECT_EQ(whole.status, SolveResult::Status::NodeLimit) << what;
      }
      if (variant == 3 && n == 597) {
        EXPECT_EQ(whole.status, SolveResult::Status::OutOfMemory) << what;
      }
      for (const std::uint64_t slice : {1u, 7u, 1000u}) {
        const SolveResult sliced = inSlices(grid, limits, perimeter, slice, calls);
        testing::expectSameResult(sliced, whole, what + " slice " + std::to_string(slice));
        // A slice expands at most its count of states (a state limit or the answer may come
        // in the middle of one).
        EXPECT_GE(static_cast<std::uint64_t>(calls + 1) * slice, sliced.expanded) << what;
      }
      if (variant == 0) {
        SolveLimits forward = limits;
        forward.mode = SolveMode::Forward;
        testing::expectSameResult(Solver::solve(level, forward), whole, what + " as the solver");
      }
    }
  }
}

// The search's speed work (the nodes' layout, the bound worked out from the parent's nearest
// boxes, what is fetched ahead) must not change which states it expands or in what order: on
// these levels, from the first pack to the last, roomy and cramped, the counts are the ones the search
// gave before any of it, and a change of order or of a bound changes them.
TEST(ForwardSearch, ExpandsTheSameStatesInTheSameOrderOnRealLevels) {
  struct Case {
    int level;
    std::uint64_t expanded, generated;
    int moves;
  };
  const Case cases[] = {
      {1, 113, 392, 27},        {58, 12, 41, 10},           {200, 458, 1929, 55},    {280, 688, 2366, 129},
      {400, 8018, 25452, 182},  {447, 8283, 35940, 293},    {450, 4300, 13927, 165}, {600, 18216, 77382, 101},
      {619, 20427, 46102, 195}, {628, 20015, 68264, 116},   {650, 5919, 15756, 138}, {700, 3921, 12095, 143},
      {712, 14740, 53810, 145}, {745, 131332, 456133, 276},
  };
  const auto& levels = testing::shippedLevels();
  for (const Case& c : cases) {
    const rules::Board level = levels[static_cast<std::size_t>(c.level - 1)].board();
    SolveLimits limits;
    limits.mode = SolveMode::Forward;
    limits.maxBytes = std::size_t{256} << 20;
    const SolveResult r = Solver::solve(level, limits);
    const std::string what = "level " + std::to_string(c.level);
    ASSERT_EQ(r.status, SolveResult::Status::Solved) << what;
    EXPECT_EQ(r.moves, c.moves) << what;
    EXPECT_EQ(r.moves, levels[static_cast<std::size_t>(c.level - 1)].bestMove) << what;
    EXPECT_EQ(r.expanded, c.expanded) << what;
    EXPECT_EQ(r.generated, c.generated) << what;
  }
}

}  // namespace
}  // namespace quillon::search
