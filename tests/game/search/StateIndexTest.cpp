/** @file The dense numbering of a room's states: one number each, every number a state, and the edges of the room. */
#include <bit>
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "game/search/StateIndex.hpp"

namespace quillon::search {
namespace {

// Small rooms walked whole: every number gives a state with the right box count on live
// cells, and that state gives the number back, so no two states share a number.
TEST(StateIndex, NumbersEveryStateOnceAndOnlyThoseStates) {
  struct Case {
    int cells, boxes;
    std::uint64_t live;
  };
  const Case cases[] = {
      {9, 2, 0b111111111}, {12, 3, 0b101101101110},  // live cells with gaps
      {10, 0, 0b1111},                               // no box at all
      {7, 7, 0b1111111},                             // every cell a box
      {90, 1, 0b1011},                               // a roomy room: figure cells past the box cells
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells, " + std::to_string(c.boxes) + " boxes");
    const auto index = StateIndex::of(c.cells, c.boxes, c.live);
    ASSERT_TRUE(index);
    std::set<std::pair<std::uint64_t, int>> seen;
    for (std::uint64_t n = 0; n < index->count(); ++n) {
      const State s = index->state(n);
      ASSERT_EQ(std::popcount(s.boxes), c.boxes);
      ASSERT_EQ(s.boxes & ~c.live, 0u);
      ASSERT_LT(s.player, c.cells);
      ASSERT_EQ(index->number(s), n);
      seen.insert({s.boxes, s.player});
    }
    EXPECT_EQ(seen.size(), index->count());
  }
}

TEST(StateIndex, RefusesStatesItDoesNotNumber) {
  const auto index = StateIndex::of(10, 2, 0b0111111110);
  ASSERT_TRUE(index);
  EXPECT_FALSE(index->number({0b11, 5})) << "a box on a cell that is not live";
  EXPECT_FALSE(index->number({0b110, 10})) << "the figure off the room";
  EXPECT_FALSE(index->number({0b1110, 5})) << "one box too many";
  EXPECT_TRUE(index->number({0b110, 9}));
}

// The edges of a full 64-cell room: a box on the 64th cell, the figure on cell 0 and on cell
// 63, the first and the last numbers.
TEST(StateIndex, KeepsTheEdgesOfAFullRoom) {
  const auto index = StateIndex::of(64, 3, ~std::uint64_t{0});
  ASSERT_TRUE(index);
  EXPECT_EQ(index->count(), std::uint64_t{41664} * 64);  // 64 choose 3 box sets
  const State edges[] = {
      {0b111, 0},
      {std::uint64_t{7} << 61, 63},
      {std::uint64_t{1} << 63 | 0b11u, 0},
      {std::uint64_t{1} << 63 | std::uint64_t{1} << 40 | 1u, 63},
  };
  for (const State s : edges) {
    const auto n = index->number(s);
    ASSERT_TRUE(n);
    EXPECT_LT(*n, index->count());
    EXPECT_EQ(index->state(*n), s);
  }
  EXPECT_EQ(index->number({0b111, 0}), 0u);
  EXPECT_EQ(index->number({std::uint64_t{7} << 61, 63}), index->count() - 1);
}

TEST(StateIndex, ARoomTooLargeToNumberHasNoIndex) {
  EXPECT_FALSE(StateIndex::of(257, 2, ~std::uint64_t{0})) << "a figure cell is a byte";
  EXPECT_FALSE(StateIndex::of(10, 5, 0b1111)) << "more boxes than live cells";
  EXPECT_FALSE(StateIndex::of(64, 32, ~std::uint64_t{0})) << "more states than 64 bits number";
}

}  // namespace
}  // namespace quillon::search
