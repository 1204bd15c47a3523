/** @file The pair table against the exact table: it never calls a solvable position lost, and it finds lost ones the
 * dead cells and freezes miss. */
#include <random>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "game/search/PairTable.hpp"
#include "game/search/SearchGrid.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;

// Random rooms of three boxes, each searched whole backwards: every position the search
// reaches (so solvable) passes the pair table, and among the positions of random play the
// table calls some lost that no box on a dead cell and no frozen box gives away.
TEST(PairTable, NeverCallsASolvablePositionLostAndFindsWhatFreezesMiss) {
  std::mt19937 rng(23);
  int rooms = 0, beyondPatterns = 0;
  for (int trial = 0; trial < 150; ++trial) {
    std::vector<std::string> rows(7, std::string(8, '#'));
    std::uniform_int_distribution<int> row(1, 5), column(1, 6), wall(0, 99);
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 6; ++c)
        rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = wall(rng) < 15 ? '#' : ' ';
    bool ok = true;
    for (const char ch : {'@', '$', '.', '$', '.', '$', '.'}) {
      bool placed = false;
      for (int tries = 0; tries < 50 && !placed; ++tries) {
        char& cell = rows[static_cast<std::size_t>(row(rng))][static_cast<std::size_t>(column(rng))];
        if (cell == ' ') cell = ch, placed = true;
      }
      ok = ok && placed;
    }
    if (!ok) continue;
    const Board level = Board::parse(rows);
    auto built = SearchGrid::build(level);
    if (!std::holds_alternative<SearchGrid>(built)) continue;
    const SearchGrid grid = std::get<SearchGrid>(std::move(built));
    const PairTable pairs(grid);
    ASSERT_TRUE(pairs.active());
    BackwardSearch exact(grid, std::size_t{64} << 20);
    exact.run();
    ASSERT_TRUE(exact.complete());
    ++rooms;
    for (int d = 0; d <= exact.maxDepth(); ++d)
      for (const State s : exact.layer(d, SIZE_MAX)) ASSERT_FALSE(pairs.lost(s.boxes, s.player)) << rows[1];
    for (int walk = 0; walk < 20; ++walk) {
      const auto s = grid.stateOf(testing::randomWalk(level, 40, rng));
      ASSERT_TRUE(s);
      if (!pairs.lost(s->boxes, s->player)) continue;
      EXPECT_LT(exact.depth(*s), 0);
      bool pattern = false;
      for (std::uint64_t b = s->boxes & ~grid.targets(); b; b &= b - 1) {
        const int cell = std::countr_zero(b);
        pattern |= (grid.deadCells() & bit(cell)) || grid.frozen(cell, s->boxes);
      }
      beyondPatterns += !pattern;
    }
  }
  EXPECT_GT(rooms, 40);
  EXPECT_GT(beyondPatterns, 0);
}

// A room with more boxes than targets has no pair table: a spare box may rest anywhere.
TEST(PairTable, StaysOutOfRoomsWithASpareBox) {
  const auto built = SearchGrid::build(Board::parse({"#######", "#.$ $ #", "#  @  #", "#######"}));
  ASSERT_TRUE(std::holds_alternative<SearchGrid>(built));
  const PairTable pairs(std::get<SearchGrid>(built));
  EXPECT_FALSE(pairs.active());
  EXPECT_TRUE(pairs.solvable(1, 2, 3));
}

}  // namespace
}  // namespace quillon::search
