/** @file The pulls by bit sets against the forward steps, cell by cell, on random rooms and shipped levels. */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/search/PullMasks.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

// A random set of `count` distinct cells below `size`, none of them in `taken`.
std::uint64_t randomCells(std::mt19937& rng, int size, int count, std::uint64_t taken) {
  std::uniform_int_distribution<int> cell(0, size - 1);
  std::uint64_t set = 0;
  for (int tries = 0; std::popcount(set) < count && tries < 1000; ++tries)
    if (const int c = cell(rng); !SearchGrid::holdsBox(taken, c)) set |= bit(c);
  return set;
}

// For each figure cell c and direction d: c is in the pull set of d exactly when the position
// the pull leads to (figure one cell on in d, the box behind c on c) steps back in the
// opposite direction by the forward rules, pushing that box, onto the position it came from.
void expectPullsOfForwardSteps(const SearchGrid& grid, std::mt19937& rng, const std::string& where) {
  const PullMasks pulls(grid);
  std::uniform_int_distribution<int> boxCount(1, std::min(9, grid.size() / 3));
  for (int trial = 0; trial < 200; ++trial) {
    const std::uint64_t boxes = randomCells(rng, grid.size(), boxCount(rng), 0);
    // Mostly some cells, sometimes every free one; now and then a box cell among them,
    // which is no figure cell and never pulls.
    std::uint64_t cells = randomCells(rng, grid.size(), trial % 4 == 0 ? grid.size() : 1 + trial % 9, boxes);
    if (trial % 5 == 0) cells |= boxes & (~boxes + 1);
    const auto from = pulls.from(boxes, cells);
    for (int c = 0; c < grid.size(); ++c)
      for (std::size_t d = 0; d < 4; ++d) {
        const auto dir = rules::kDirections[d];
        bool pull = false;
        const auto q = grid.next(c, dir), box = grid.next(c, rules::opposite(dir));
        if (SearchGrid::holdsBox(cells & ~boxes, c) && q != SearchGrid::kNone && box != SearchGrid::kNone &&
            SearchGrid::holdsBox(boxes, box) && !SearchGrid::holdsBox(boxes, q)) {
          const State after{(boxes & ~bit(box)) | bit(c), q};
          const auto back = grid.step(after, rules::opposite(dir));
          pull = back && back->push && back->state == State{boxes, static_cast<std::uint8_t>(c)};
        }
        ASSERT_EQ(((from[d] >> c) & 1u) != 0, pull)
            << where << " trial " << trial << " cell " << c << " direction " << d << " boxes " << boxes;
      }
  }
}

TEST(PullMasks, EveryPullIsAForwardPushBackOnRandomRooms) {
  std::mt19937 rng(41);
  int rooms = 0;
  for (int trial = 0; trial < 60; ++trial) {
    // Up to 64 floor cells: 10 x 10 with its outline walled leaves 64 inner cells.
    const auto room = testing::randomSearchableRoom(rng, 6 + trial % 5, 6 + trial % 5, 1, 5 + trial % 30);
    if (!room || room->second.size() > SearchGrid::kMaxCells) continue;
    ++rooms;
    expectPullsOfForwardSteps(room->second, rng, "room " + std::to_string(trial));
  }
  EXPECT_GT(rooms, 20);
}

TEST(PullMasks, EveryPullIsAForwardPushBackOnShippedLevels) {
  std::mt19937 rng(43);
  // Full 64-cell rooms (the last bit in use) and smaller ones from every pack.
  for (const int level : {1, 58, 299, 447, 573, 597, 668, 726, 745}) {
    const auto built = SearchGrid::build(testing::shippedLevels()[static_cast<std::size_t>(level - 1)].board());
    ASSERT_TRUE(std::holds_alternative<SearchGrid>(built)) << level;
    const auto& grid = std::get<SearchGrid>(built);
    ASSERT_LE(grid.size(), SearchGrid::kMaxCells);
    expectPullsOfForwardSteps(grid, rng, "level " + std::to_string(level));
  }
}

}  // namespace
}  // namespace quillon::search
