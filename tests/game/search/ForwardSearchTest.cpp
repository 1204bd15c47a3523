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

}  // namespace
}  // namespace quillon::search
