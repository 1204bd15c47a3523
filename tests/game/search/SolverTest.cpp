/** @file The solver's rules against rules::Board, its answers against the best-move table, and its bound against exact
 * distances. */
#include <random>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/HintTable.hpp"
#include "game/search/PathFinder.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"
#include "progress/OriginalLevelBestMove2.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using rules::StepKind;

SearchGrid gridOf(const Board& level) {
  auto built = SearchGrid::build(level);
  EXPECT_TRUE(std::holds_alternative<SearchGrid>(built));
  return std::get<SearchGrid>(std::move(built));
}

// Every step and every push the searches take, on many positions of real levels, is the
// step and the push rules::Board takes.
TEST(Solver, ItsStepsAndPushesAreTheBoardsOnRealLevels) {
  std::mt19937 rng(5);
  const auto& levels = testing::shippedLevels();
  for (int n = 1; n <= 750; n += 2) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const SearchGrid grid = gridOf(level);
    for (int trial = 0; trial < 4; ++trial) {
      const Board b = testing::randomWalk(level, 50, rng);
      const auto s = grid.stateOf(b);
      ASSERT_TRUE(s) << "level " << n;
      // Single steps, as the backward search and the hint read them.
      for (auto d : rules::kDirections) {
        const auto kind = b.classify(d);
        const auto stepped = grid.step(*s, d);
        ASSERT_EQ(stepped.has_value(), kind != StepKind::Blocked) << "level " << n;
        if (!stepped) continue;
        EXPECT_EQ(stepped->push, kind == StepKind::Push) << "level " << n;
        Board after = b;
        (void)after.apply(d);
        EXPECT_EQ(grid.stateOf(after), stepped->state) << "level " << n;
      }
      // Pushes, as the forward solver generates them: a push of a box in a direction is
      // offered exactly when the figure can walk behind that box and the board then pushes.
      std::array<std::uint16_t, SearchGrid::kMaxCells> dist{};
      grid.walkDistances(s->player, s->boxes, dist);
      std::vector<std::pair<int, rules::Direction>> offered;
      grid.forEachPush(s->boxes, dist, [&](int box, rules::Direction d, int, int) { offered.push_back({box, d}); });
      for (const auto box : b.boxCells()) {
        for (auto d : rules::kDirections) {
          const auto stand = box.moved(rules::opposite(d));
          bool legal = false;
          if (const auto walk = PathFinder::walk(b, stand)) {
            Board there = b;
            (void)there.play(*walk);
            legal = there.classify(d) == StepKind::Push;
          }
          const bool byGrid = std::find(offered.begin(), offered.end(),
                                        std::pair{static_cast<int>(grid.indexOf(box)), d}) != offered.end();
          EXPECT_EQ(byGrid, legal) << "level " << n << " box " << box.row << "," << box.column;
        }
      }
    }
  }
}

// Proved counts of a sample of real levels (the quick ones) in each mode equal the table the
// game scores against; a solution is replayed on the board.
TEST(Solver, SolvesASampleOfRealLevelsToTheBestMoveTable) {
  const auto& levels = testing::shippedLevels();
  for (int n = 1; n <= 600; n += 37) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    for (const auto mode : {SolveMode::Auto, SolveMode::Forward, SolveMode::Backward}) {
      SolveLimits limits;
      limits.maxBytes = std::size_t{16} << 20;
      limits.mode = mode;
      const auto r = Solver::solve(level, limits);
      if (r.status == SolveResult::Status::OutOfMemory) continue;  // not one of the quick ones in this mode
      ASSERT_EQ(r.status, SolveResult::Status::Solved) << "level " << n << " " << modeName(mode) << ": " << r.message;
      EXPECT_EQ(r.moves, kOriginalLevelBestMove2[static_cast<std::size_t>(n - 1)])
          << "level " << n << " " << modeName(mode);
      if (mode != SolveMode::Auto) {
        EXPECT_EQ(r.provedBy, mode) << "level " << n;
      }
      Board b = level;
      ASSERT_TRUE(b.play(r.solution)) << "level " << n;
      EXPECT_TRUE(b.solved()) << "level " << n;
    }
  }
}

// An overestimating bound would make A* return longer solutions still called shortest: the
// bound never passes the exact distance, and A*'s count equals it, on many positions.
TEST(Solver, ItsBoundNeverOverestimatesAndItsCountIsTheExactDistance) {
  std::mt19937 rng(11);
  const auto& levels = testing::shippedLevels();
  int compared = 0;
  for (int n = 1; n <= 300; n += 5) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto table = HintTable::build(level, std::size_t{32} << 20);
    if (!table.ready()) continue;
    const SearchGrid grid = gridOf(level);
    for (int trial = 0; trial < 8; ++trial) {
      const Board b = testing::randomWalk(level, 25, rng);
      const auto e = table.lookup(b);
      if (!e || b.solved()) continue;
      EXPECT_LE(grid.lowerBound(grid.stateOf(b)->boxes), e->movesLeft) << "level " << n;
      const auto r = Solver::solve(b);
      ASSERT_EQ(r.status, SolveResult::Status::Solved) << "level " << n;
      EXPECT_EQ(r.moves, e->movesLeft) << "level " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace quillon::search
