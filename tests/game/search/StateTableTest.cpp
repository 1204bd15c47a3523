/** @file The state table: packed slots keep every bit of a state and its value, and growth moves one segment at a time.
 */
#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "game/search/StateIndex.hpp"
#include "game/search/StateTable.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

constexpr std::size_t kBytes = std::size_t{64} << 20;

// The corners of a slot: the box set's top bit (the 64th cell) and its halves, the figure on
// cell 0, on cell 63 and on the roomiest room's last cell, the value 0 and the largest one.
TEST(StateTable, ASlotKeepsTheEdgeValues) {
  const std::pair<State, std::uint32_t> cases[] = {
      {{std::uint64_t{1} << 63, 0}, 0},
      {{std::uint64_t{1} << 63, 63}, StateTable::kMaxValue},
      {{~std::uint64_t{0}, 0}, StateTable::kMaxValue},
      {{~std::uint64_t{0}, 63}, 1},
      {{std::uint64_t{1} << 63, 253}, StateTable::kMaxValue},  // the last figure cell of a roomy room
      {{std::uint64_t{1} << 63, 64}, 5},
      {{0xFFFFFFFFull, 0}, 7},          // low half only
      {{0xFFFFFFFF00000000ull, 0}, 8},  // high half only
      {{1, 0}, 0},                      // figure cell 0 and value 0: a slot that is not free
      {{0, 0}, 3},                      // no box at all
      {{0, 1}, 4},
  };
  StateTable t(kBytes);
  for (auto [s, v] : cases) {
    std::uint32_t value = v;
    EXPECT_EQ(t.insert(s, value), StateTable::Insert::Added) << s.boxes << " " << int{s.player};
  }
  EXPECT_EQ(t.size(), std::size(cases));
  std::map<std::pair<std::uint64_t, int>, std::uint32_t> seen;
  t.forEach([&](State s, std::uint32_t v) { seen[{s.boxes, s.player}] = v; });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (auto [s, v] : cases) {
    const auto found = t.find(s);
    ASSERT_TRUE(found) << s.boxes << " " << int{s.player};
    EXPECT_EQ(*found, v);
    EXPECT_EQ((seen[{s.boxes, s.player}]), v);
    std::uint32_t again = 12345;
    EXPECT_EQ(t.insert(s, again), StateTable::Insert::Present);
    EXPECT_EQ(again, v) << "a present state gives back its stored value";
  }
  EXPECT_FALSE(t.find({std::uint64_t{1} << 62, 0}));
  EXPECT_FALSE(t.find({std::uint64_t{1} << 63, 1}));
}

// A value the slot cannot hold is refused as a full table, never stored cut short.
TEST(StateTable, AValueTooLargeForASlotIsRefused) {
  StateTable t(kBytes);
  std::uint32_t value = StateTable::kMaxValue + 1;
  EXPECT_EQ(t.insert({5, 2}, value), StateTable::Insert::Full);
  EXPECT_FALSE(t.find({5, 2}));
  EXPECT_EQ(t.size(), 0u);
}

// A table keyed by a room's numbers, as an array (3 boxes) and as a hash of 6-byte slots
// (5 boxes: the array would take 0.9 GiB): the same answers at the edges (the 64th cell, the
// figure on cell 0 and on cell 63, numbers that need their top bits, the largest value it
// holds), a value or a state it cannot hold refused as a full table, nothing else found.
TEST(StateTable, ATableKeyedByTheRoomsNumbersKeepsTheEdgeValues) {
  for (const int boxes : {3, 5}) {
    SCOPED_TRACE(std::to_string(boxes) + " boxes");
    const auto index = StateIndex::of(64, boxes, ~std::uint64_t{1});  // cell 0 is not live
    ASSERT_TRUE(index);
    StateTable t(kBytes);
    const std::size_t before = t.bytes();
    ASSERT_TRUE(t.useIndex(*index, kBytes));
    if (boxes == 3) {
      EXPECT_GE(t.bytes(), index->count() * 2) << "an array";
    } else {
      EXPECT_EQ(t.bytes(), before / 2) << "the hash's slots, half their size";
    }
    const std::uint64_t low = (std::uint64_t{1} << (boxes + 1)) - 2;  // cells 1..boxes
    const std::uint64_t high = ~std::uint64_t{0} << (64 - boxes);     // the top cells
    const std::uint32_t largest = 0xFFFE;
    const std::pair<State, std::uint32_t> cases[] = {
        {{std::uint64_t{1} << 63 | (low >> 1 & ~std::uint64_t{1}), 0}, 0},
        {{high, 63}, largest},  // the last number
        {{low, 0}, 1},          // the first number
        {{low, 63}, 2},
    };
    for (auto [s, v] : cases) {
      ASSERT_EQ(std::popcount(s.boxes), boxes);
      std::uint32_t value = v;
      EXPECT_EQ(t.insert(s, value), StateTable::Insert::Added);
    }
    EXPECT_EQ(index->number(cases[1].first), index->count() - 1);
    const State other{low << 1, 5};
    std::uint32_t tooLarge = largest + 1;
    EXPECT_EQ(t.insert(other, tooLarge), StateTable::Insert::Full);
    std::uint32_t any = 3;
    EXPECT_EQ(t.insert({low | 1, 5}, any), StateTable::Insert::Full) << "a box on a cell that is not live";
    EXPECT_EQ(t.insert({low, 64}, any), StateTable::Insert::Full) << "the figure off the room";
    EXPECT_EQ(t.size(), std::size(cases));
    for (auto [s, v] : cases) {
      ASSERT_EQ(t.find(s), v);
      std::uint32_t again = 9;
      EXPECT_EQ(t.insert(s, again), StateTable::Insert::Present);
      EXPECT_EQ(again, v);
    }
    EXPECT_FALSE(t.find(other));
    EXPECT_FALSE(t.find({high >> 1, 20})) << "a state never written";
    std::vector<std::pair<State, std::uint32_t>> seen;
    t.forEach([&](State s, std::uint32_t v) { seen.push_back({s, v}); });
    ASSERT_EQ(seen.size(), std::size(cases));
    if (boxes == 3) {
      for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_LT(index->number(seen[i].first), index->number(seen[i + 1].first)) << "number order";
    }
    for (auto [s, v] : seen) EXPECT_EQ(t.find(s), v);
  }
}

TEST(StateTable, KeepsTheStateKeyedHashWhereNumbersWouldNotFit) {
  const auto index = StateIndex::of(64, 8, ~std::uint64_t{0});  // 64 choose 8, times 64: over 2^32
  ASSERT_TRUE(index);
  StateTable t(kBytes);
  EXPECT_FALSE(t.useIndex(*index, kBytes)) << index->count() << " numbers";
  std::uint32_t v = 1;
  EXPECT_EQ(t.insert({0b11111111, 0}, v), StateTable::Insert::Added);
  EXPECT_FALSE(t.useIndex(*StateIndex::of(64, 3, ~std::uint64_t{0}), kBytes)) << "only an empty table changes";
}

// Many states through many growths, with and without filling the budget: each one found with
// its value, the budget kept, and no insert grows the table by more than about one segment
// (a table rehashed whole at once would double in one insert).
TEST(StateTable, GrowsASegmentAtATimeAndKeepsEveryEntry) {
  for (const bool fill : {false, true}) {
    SCOPED_TRACE(fill ? "filling its budget" : "doubling only");
    const std::size_t budget = std::size_t{6} << 20;
    StateTable t(budget, 1u << 12);
    if (fill) t.fillBudget(budget);
    std::mt19937_64 rng(11);
    std::map<std::pair<std::uint64_t, int>, std::uint32_t> reference;
    std::size_t growths = 0;
    for (std::uint32_t n = 0;; ++n) {
      const State s{rng(), static_cast<std::uint8_t>(rng() % 64)};
      const std::size_t before = t.bytes();
      std::uint32_t v = n;
      const auto r = t.insert(s, v);
      if (r == StateTable::Insert::Full) break;
      ASSERT_EQ(r, StateTable::Insert::Added);
      reference[{s.boxes, s.player}] = n;
      ASSERT_LE(t.bytes(), budget);
      if (t.bytes() != before) {
        ++growths;
        ASSERT_LE(t.bytes() - before, 2 * before / t.segments()) << "one insert grew the table by too much";
      }
    }
    EXPECT_GT(growths, t.segments()) << "every segment grew at least once";
    EXPECT_EQ(t.size(), reference.size());
    // Filling goes on to 7/8 of a share: over 70% of the budget holds entries.
    if (fill) {
      EXPECT_GT(t.size() * 12 * 10, budget * 7);
    }
    for (const auto& [key, v] : reference) {
      const auto found = t.find({key.first, static_cast<std::uint8_t>(key.second)});
      ASSERT_TRUE(found);
      ASSERT_EQ(*found, v);
    }
    std::size_t visited = 0;
    t.forEach([&](State s, std::uint32_t v) {
      ++visited;
      EXPECT_EQ((reference[{s.boxes, s.player}]), v);
    });
    EXPECT_EQ(visited, reference.size());
  }
}

// A table that fills its budget keys numbers in 4-byte slots whose place gives most of the
// number: the first and the last number, the figure on both edge cells, the value 0 and the
// largest a slot holds come back exactly (from find, insert and forEach); a larger value is
// refused as a full table, and a number never written is not found.
TEST(StateTable, TheFourByteSlotKeepsTheEdgeValues) {
  const auto index = StateIndex::of(64, 5, ~std::uint64_t{1});  // cell 0 is not live
  ASSERT_TRUE(index);
  ASSERT_LE(index->count(), std::uint64_t{1} << 32);
  StateTable t(kBytes);
  t.fillBudget(kBytes);
  const std::size_t before = t.bytes();
  ASSERT_TRUE(t.useIndex(*index, 0));
  EXPECT_EQ(t.bytes(), before / 3) << "a third of the state-keyed slots";
  const std::uint64_t low = 0b111110, high = ~std::uint64_t{0} << 59;
  const std::uint32_t largest = StateTable::kMaxQuotientValue;
  const std::pair<State, std::uint32_t> cases[] = {
      {{low, 0}, 0},          // number 0
      {{high, 63}, largest},  // the last number
      {{low, 63}, largest - 1},
      {{high, 0}, 1},
      {{std::uint64_t{1} << 63 | 0b11110, 17}, 512},
  };
  EXPECT_EQ(index->number(cases[0].first), 0u);
  EXPECT_EQ(index->number(cases[1].first), index->count() - 1);
  for (auto [st, v] : cases) {
    std::uint32_t value = v;
    EXPECT_EQ(t.insert(st, value), StateTable::Insert::Added);
  }
  std::uint32_t tooLarge = largest + 1;
  EXPECT_EQ(t.insert({low << 1, 5}, tooLarge), StateTable::Insert::Full);
  EXPECT_EQ(t.size(), std::size(cases));
  for (auto [st, v] : cases) {
    EXPECT_EQ(t.find(st), v);
    std::uint32_t again = 9;
    EXPECT_EQ(t.insert(st, again), StateTable::Insert::Present);
    EXPECT_EQ(again, v);
  }
  EXPECT_FALSE(t.find({low << 1, 5}));
  EXPECT_FALSE(t.find({high >> 1, 20}));
  std::set<std::pair<std::uint64_t, int>> seen;
  t.forEach([&](State st, std::uint32_t v) {
    seen.insert({st.boxes, st.player});
    EXPECT_EQ(t.find(st), v);
  });
  EXPECT_EQ(seen.size(), std::size(cases));
  for (auto [st, v] : cases) EXPECT_TRUE(seen.count({st.boxes, st.player})) << st.boxes << " " << int{st.player};
}

// Random numbers into 4-byte slots until the budget is full, through every segment's growth
// to its last size: each found with its value, the budget kept, and most of it holding
// entries (a slot of a third the size holds about three times the positions).
TEST(StateTable, TheFourByteSlotsGrowAndKeepEveryEntry) {
  const auto index = StateIndex::of(64, 5, ~std::uint64_t{0});
  ASSERT_TRUE(index);
  const std::size_t budget = std::size_t{3} << 20;
  StateTable t(budget);
  t.fillBudget(budget);
  ASSERT_TRUE(t.useIndex(*index, 0));
  std::mt19937_64 rng(3);
  std::map<std::uint64_t, std::uint32_t> reference;
  for (;;) {
    const std::uint64_t n = rng() % index->count();
    std::uint32_t v = static_cast<std::uint32_t>(rng() % (StateTable::kMaxQuotientValue + 1));
    const std::uint32_t wanted = v;
    const auto r = t.insert(index->state(n), v);
    if (r == StateTable::Insert::Full) break;
    if (r == StateTable::Insert::Present) {
      ASSERT_EQ(v, reference.at(n));
      continue;
    }
    reference[n] = wanted;
    ASSERT_LE(t.bytes(), budget);
  }
  EXPECT_EQ(t.size(), reference.size());
  EXPECT_GT(t.size() * 4 * 10, budget * 7) << "over 70% of the budget holds entries";
  for (const auto& [n, v] : reference) ASSERT_EQ(t.find(index->state(n)), v) << n;
  std::size_t visited = 0;
  t.forEach([&](State st, std::uint32_t v) {
    ++visited;
    EXPECT_EQ(reference.at(*index->number(st)), v);
  });
  EXPECT_EQ(visited, reference.size());
}

// A real room too large for the array (its table is the 4-byte hash) holds the same
// positions at the same depths as the state-keyed table of a plain backward search.
TEST(StateTable, TheFourByteTableOfARoomIsThePlainSearchsTable) {
  for (const int level : {659}) {
    auto built = SearchGrid::build(testing::shippedLevels()[static_cast<std::size_t>(level - 1)].board());
    ASSERT_TRUE(std::holds_alternative<SearchGrid>(built));
    const SearchGrid grid = std::get<SearchGrid>(std::move(built));
    BackwardSearch compact(grid, std::size_t{64} << 20), plain(grid, std::size_t{1} << 30);
    compact.runAll();
    plain.run();
    ASSERT_TRUE(compact.complete() && plain.complete()) << level;
    // 4-byte slots at a load of 1/2 or more: under 9 bytes a position (6-byte ones take 9.6 or more).
    EXPECT_LT(compact.bytes(), compact.states() * 9) << level << ": the 4-byte slots";
    ASSERT_EQ(compact.layerSizes(), plain.layerSizes()) << level;
    EXPECT_EQ(compact.states(), plain.states()) << level;
    for (int d = 0; d <= plain.maxDepth(); ++d) {
      for (const State st : plain.layer(d, 2000)) ASSERT_EQ(compact.depth(st), d) << level;
    }
  }
}

}  // namespace
}  // namespace quillon::search
