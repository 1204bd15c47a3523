/** @file The backward search by box set against the search by position and the forward steps: the same exact depth
 * for every position, whole, paused, in slices and within a budget. */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ThreadTeam.hpp"
#include "game/search/BackwardSearch.hpp"
#include "game/search/BoxSetSearch.hpp"
#include "game/search/Solver.hpp"
#include "tests/game/search/ExactDepths.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

constexpr auto kWhole = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kRoomy = std::size_t{64} << 20;

// Every position of the room has the same depth in both searches.
void expectSameDepths(const SearchGrid& grid, const BackwardLayers& a, const BackwardLayers& b,
                      const std::string& where) {
  ASSERT_EQ(a.maxDepth(), b.maxDepth()) << where;
  bool failed = false;
  testing::forEachPosition(grid, [&](State s) {
    if (failed) return;
    EXPECT_EQ(a.depth(s), b.depth(s)) << where << " cell " << int{s.player};
    failed = a.depth(s) != b.depth(s);
  });
}

// Runs a search in slices of `slice` positions; returns the calls it took.
int inSlices(BackwardLayers& search, std::size_t slice, engine::StopToken stop = {}) {
  int calls = 1;
  while (!search.runSlice(slice, stop)) ++calls;
  EXPECT_TRUE(search.runSlice(slice, stop));  // a call after the end does nothing
  return calls;
}

// Small random rooms, the later ones long mazes (most of a solution walking, regions of one
// box set reached far apart), some with the far depths in the map from their first move on:
// searched whole, in slices of 1, 7 and 1000 positions and paused inside a layer, the depth
// of every position is the search by position's, and exact by the forward steps alone.
TEST(BoxSetSearch, EveryPositionHasTheDepthOfTheSearchByPosition) {
  std::mt19937 rng(29);
  int rooms = 0, cut = 0, far = 0;
  for (int trial = 0; trial < 150; ++trial) {
    const bool maze = trial >= 100;
    const auto room = maze ? testing::randomSearchableRoom(rng, 5, 12, 1 + trial % 2, 25)
                           : testing::randomSearchableRoom(rng, 7, 7, 2 + trial % 2, 22);
    if (!room || room->second.boxCells() > 22) continue;
    const SearchGrid& grid = room->second;
    const std::string where = grid.rowsOf(grid.start())[1] + " trial " + std::to_string(trial);
    BackwardSearch byPosition(grid, kRoomy);
    byPosition.runAll();
    ASSERT_TRUE(byPosition.complete());
    ++rooms;
    const std::uint32_t farFrom = trial % 3 == 0 ? 2 : BoxSetSearch::kFar;
    far += farFrom != BoxSetSearch::kFar;
    for (const std::size_t slice : {kWhole, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
      BoxSetSearch bySet(grid, kRoomy, farFrom);
      const int calls = inSlices(bySet, slice);
      if (slice == kWhole) {
        EXPECT_EQ(calls, 1);
        testing::expectExactDepths(grid, bySet, true, where);
      }
      ASSERT_TRUE(bySet.complete()) << where;
      EXPECT_FALSE(bySet.cancelled());
      EXPECT_EQ(bySet.states(), byPosition.states()) << where;
      EXPECT_EQ(bySet.layerSizes(), byPosition.layerSizes()) << where;
      expectSameDepths(grid, bySet, byPosition, where + " slice " + std::to_string(slice));
      EXPECT_EQ(bySet.frontierBytes(), 0u);  // the layers go once it is over
    }
    // Paused a third of the way in, inside a layer as the auto mode's tries see it: both
    // searches have finished the same layers and know the same depths, nothing deeper.
    const std::size_t third = byPosition.states() / 3;
    BackwardSearch pausedByPosition(grid, kRoomy);
    BoxSetSearch pausedBySet(grid, kRoomy, farFrom);
    if (pausedByPosition.runSlice(third) || pausedBySet.runSlice(third)) continue;
    ASSERT_FALSE(pausedBySet.complete());
    ++cut;
    testing::expectExactDepths(grid, pausedBySet, false, where + " paused");
    expectSameDepths(grid, pausedBySet, pausedByPosition, where + " paused");
    // Going on from the pause ends where the whole search ends.
    EXPECT_TRUE(pausedBySet.runSlice(kWhole));
    expectSameDepths(grid, pausedBySet, byPosition, where + " resumed");
  }
  EXPECT_GT(rooms, 40);
  EXPECT_GT(cut, 30);
  EXPECT_GT(far, 10);
}

// Split into parts on one thread (the pulls between parts waiting for the round's end), the
// same small rooms give every position the search by position's depth: whole, in slices of 7
// positions and paused inside a layer; runUntil() stops with the wanted depth exact.
TEST(BoxSetSearch, InPartsEveryPositionHasTheSameDepth) {
  std::mt19937 rng(31);
  int rooms = 0, wanted = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const auto room = trial >= 40 ? testing::randomSearchableRoom(rng, 5, 12, 1 + trial % 2, 25)
                                  : testing::randomSearchableRoom(rng, 7, 7, 2 + trial % 2, 22);
    if (!room || room->second.boxCells() > 22) continue;
    const SearchGrid& grid = room->second;
    BackwardSearch byPosition(grid, kRoomy);
    byPosition.runAll();
    ASSERT_TRUE(byPosition.complete());
    ++rooms;
    const std::uint32_t farFrom = trial % 3 == 0 ? 2 : BoxSetSearch::kFar;
    for (const int parts : {2, 3, 8}) {
      const std::string where = "trial " + std::to_string(trial) + " in " + std::to_string(parts);
      for (const std::size_t slice : {kWhole, std::size_t{7}}) {
        BoxSetSearch split(grid, kRoomy, farFrom, parts);
        ASSERT_EQ(split.parts(), parts);
        (void)inSlices(split, slice);
        ASSERT_TRUE(split.complete()) << where;
        EXPECT_EQ(split.states(), byPosition.states()) << where;
        EXPECT_EQ(split.layerSizes(), byPosition.layerSizes()) << where;
        expectSameDepths(grid, split, byPosition, where + " slice " + std::to_string(slice));
        EXPECT_EQ(split.frontierBytes(), 0u) << where;
      }
      BoxSetSearch paused(grid, kRoomy, farFrom, parts);
      if (!paused.runSlice(byPosition.states() / 3)) {
        testing::expectExactDepths(grid, paused, false, where + " paused");
        EXPECT_TRUE(paused.runSlice(kWhole));
        expectSameDepths(grid, paused, byPosition, where + " resumed");
      }
    }
    std::vector<State> reached;
    testing::forEachPosition(grid, [&](State s) {
      if (byPosition.depth(s) > 0) reached.push_back(s);
    });
    for (int k = 0; k < 3 && !reached.empty(); ++k) {
      const State w = reached[std::uniform_int_distribution<std::size_t>(0, reached.size() - 1)(rng)];
      BoxSetSearch until(grid, kRoomy, farFrom, 3);
      ASSERT_TRUE(until.runUntil(w, {})) << trial;
      EXPECT_EQ(until.depth(w), byPosition.depth(w)) << trial;
      EXPECT_EQ(until.maxDepth(), byPosition.depth(w)) << trial;
      ++wanted;
    }
  }
  EXPECT_GT(rooms, 20);
  EXPECT_GT(wanted, 40);
}

// On a team of threads a real level's wide layers are expanded by every member at once: the
// same layers and the same depth for every position (those of a shortest solution and of
// random play, many of them lost) as in one piece; within a budget too small for the whole
// room it stops with its finished layers those of the search in one piece, never over the
// budget; a stop request ends it as cancelled.
TEST(BoxSetSearch, OnATeamEveryLayerIsTheSame) {
  const auto& levels = testing::shippedLevels();
  const rules::Board level = levels[738].board();  // level 739: layers of tens of thousands
  auto built = SearchGrid::build(level);
  ASSERT_TRUE(std::holds_alternative<SearchGrid>(built));
  const SearchGrid grid = std::get<SearchGrid>(std::move(built));
  BoxSetSearch whole(grid, kRoomy);
  ASSERT_TRUE(whole.runSlice(kWhole));
  ASSERT_TRUE(whole.complete());
  ASSERT_GT(*std::max_element(whole.layerSizes().begin(), whole.layerSizes().end()), std::size_t{20000});
  std::vector<State> sample;
  std::mt19937 rng(7);
  for (int k = 0; k < 400; ++k) {
    if (const auto s = grid.stateOf(testing::randomWalk(level, 1 + k % 60, rng))) sample.push_back(*s);
  }
  rules::Board along = level;
  for (const char c : whole.solution(grid.start())) {
    (void)along.play(std::string(1, c));
    sample.push_back(*grid.stateOf(along));
  }
  engine::ThreadTeam team(3);
  for (const int parts : {3, 4}) {
    BoxSetSearch split(grid, kRoomy, BoxSetSearch::kFar, parts);
    split.runOn(&team);
    (void)inSlices(split, std::size_t{1} << 15);
    ASSERT_TRUE(split.complete()) << parts;
    EXPECT_EQ(split.states(), whole.states()) << parts;
    EXPECT_EQ(split.layerSizes(), whole.layerSizes()) << parts;
    for (const State s : sample) ASSERT_EQ(split.depth(s), whole.depth(s)) << parts;
  }
  const std::size_t budget = whole.bytes() / 2;
  BoxSetSearch cut(grid, budget, BoxSetSearch::kFar, 3);
  cut.runOn(&team);
  EXPECT_TRUE(cut.runSlice(kWhole));
  EXPECT_FALSE(cut.complete());
  EXPECT_FALSE(cut.cancelled());
  EXPECT_LE(cut.bytes(), budget);
  ASSERT_GT(cut.maxDepth(), 20);
  for (int d = 0; d <= cut.maxDepth(); ++d)
    ASSERT_EQ(cut.layerSizes()[static_cast<std::size_t>(d)], whole.layerSizes()[static_cast<std::size_t>(d)]) << d;
  for (const State s : sample) {
    const int d = whole.depth(s);
    ASSERT_EQ(cut.depth(s), d <= cut.maxDepth() ? d : -1);
  }
  engine::StopSource source;
  BoxSetSearch stopped(grid, kRoomy, BoxSetSearch::kFar, 3);
  stopped.runOn(&team);
  EXPECT_FALSE(stopped.runSlice(std::size_t{1} << 20));
  source.request_stop();
  EXPECT_TRUE(stopped.runSlice(kWhole, source.get_token()));
  EXPECT_TRUE(stopped.cancelled());
  EXPECT_FALSE(stopped.complete());
}

// A layer lists each box set once, however many walks and pulls reach its cells at that
// depth: paused at the end of each layer, the next layer's list holds one entry (12 bytes) for
// each box set with a position at that depth, on random rooms where several boxes let pulls
// and walks meet in one box set.
TEST(BoxSetSearch, ALayerListsEachBoxSetOnce) {
  constexpr std::size_t kEntryBytes = 12;
  std::mt19937 rng(41);
  int rooms = 0, shared = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const auto room = testing::randomSearchableRoom(rng, 7, 7, 2 + trial % 2, 22);
    if (!room || room->second.boxCells() > 22) continue;
    const SearchGrid& grid = room->second;
    BackwardSearch byPosition(grid, kRoomy);
    byPosition.runAll();
    ASSERT_TRUE(byPosition.complete());
    // The box sets with a position at each depth, and the positions at each depth.
    std::vector<std::set<std::uint64_t>> sets(static_cast<std::size_t>(byPosition.maxDepth()) + 1);
    testing::forEachPosition(grid, [&](State s) {
      if (const int d = byPosition.depth(s); d >= 0) sets[static_cast<std::size_t>(d)].insert(s.boxes);
    });
    ++rooms;
    BoxSetSearch bySet(grid, kRoomy);
    for (std::size_t d = 0; d + 1 < sets.size(); ++d) {
      ASSERT_FALSE(bySet.runSlice(byPosition.layerSizes()[d])) << trial << " depth " << d;
      ASSERT_EQ(bySet.maxDepth(), static_cast<int>(d) + 1) << trial;
      EXPECT_EQ(bySet.frontierBytes(), sets[d + 1].size() * kEntryBytes) << trial << " depth " << d;
      shared += bySet.layerSizes().back() > sets[d + 1].size();
    }
    EXPECT_TRUE(bySet.runSlice(kWhole));
    EXPECT_EQ(bySet.states(), byPosition.states()) << trial;
  }
  EXPECT_GT(rooms, 10);
  EXPECT_GT(shared, 10);
}

// runUntil() stops inside the wanted position's layer, which a walk or a pull may reach first:
// the wanted depth is exact and so is every depth it knows, each shallower layer is whole, and
// it has counted no position of a deeper layer.
TEST(BoxSetSearch, RunUntilStopsInTheWantedLayerWithEveryDepthExact) {
  std::mt19937 rng(53);
  int wanted = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const auto room = testing::randomSearchableRoom(rng, 7, 7, 2 + trial % 2, 22);
    if (!room || room->second.boxCells() > 22) continue;
    const SearchGrid& grid = room->second;
    const std::uint32_t farFrom = trial % 3 == 0 ? 2 : BoxSetSearch::kFar;
    BoxSetSearch whole(grid, kRoomy, farFrom);
    ASSERT_TRUE(whole.runSlice(kWhole));
    std::vector<State> reached;
    testing::forEachPosition(grid, [&](State s) {
      if (whole.depth(s) > 0) reached.push_back(s);
    });
    if (reached.empty()) continue;
    std::uniform_int_distribution<std::size_t> pick(0, reached.size() - 1);
    for (int k = 0; k < 6; ++k) {
      const State w = reached[pick(rng)];
      const int depth = whole.depth(w);
      const std::string where = "trial " + std::to_string(trial) + " depth " + std::to_string(depth);
      BoxSetSearch until(grid, kRoomy, farFrom);
      ASSERT_TRUE(until.runUntil(w, {})) << where;
      ++wanted;
      EXPECT_EQ(until.depth(w), depth) << where;
      EXPECT_EQ(until.maxDepth(), depth) << where;
      std::size_t shallower = 0;
      for (int d = 0; d < depth; ++d) shallower += whole.layerSizes()[static_cast<std::size_t>(d)];
      EXPECT_GT(until.states(), shallower) << where;
      EXPECT_LE(until.states(), shallower + whole.layerSizes()[static_cast<std::size_t>(depth)]) << where;
      testing::forEachPosition(grid, [&](State s) {
        const int d = until.depth(s);
        if (whole.depth(s) < depth || d >= 0) {
          EXPECT_EQ(d, whole.depth(s)) << where << " cell " << int{s.player};
        }
      });
    }
  }
  EXPECT_GT(wanted, 60);
}

// Within a budget too small for the whole room the search stops short with its finished
// layers exact and nothing deeper, never over the budget, and at the same place whatever
// the slices; a stop request ends it as cancelled.
TEST(BoxSetSearch, ABudgetOrAStopEndsItWithItsFinishedLayersExact) {
  const auto& levels = testing::shippedLevels();
  for (const int n : {668, 735}) {
    const rules::Board level = levels[static_cast<std::size_t>(n - 1)].board();
    auto built = SearchGrid::build(level);
    ASSERT_TRUE(std::holds_alternative<SearchGrid>(built));
    const SearchGrid grid = std::get<SearchGrid>(std::move(built));
    ASSERT_TRUE(BoxSetSearch::fits(grid));
    const std::size_t budget = std::size_t{3} << 20;
    BoxSetSearch whole(grid, budget);
    EXPECT_FALSE(whole.runUntil(grid.start(), {})) << n;
    EXPECT_FALSE(whole.complete());
    EXPECT_FALSE(whole.cancelled());
    EXPECT_LE(whole.bytes(), budget);
    EXPECT_GT(whole.maxDepth(), 5) << n;
    // The search by position, its layers up to one past the budgeted search's finished ones
    // expanded, holds those layers whole.
    std::size_t upTo = 0;
    for (int d = 0; d <= whole.maxDepth(); ++d) upTo += whole.layerSizes()[static_cast<std::size_t>(d)];
    BackwardSearch exact(grid, kRoomy);
    ASSERT_FALSE(exact.runSlice(upTo + 1)) << n;
    // Every position the budgeted search knows has its exact depth; the layers it finished
    // hold as many positions as the exact search's.
    for (int d = 0; d <= whole.maxDepth(); ++d) {
      ASSERT_EQ(whole.layerSizes()[static_cast<std::size_t>(d)], exact.layerSizes()[static_cast<std::size_t>(d)]) << n;
      for (const State s : exact.layer(d, 2000)) ASSERT_EQ(whole.depth(s), d) << n;
    }
    for (const State s : exact.layer(whole.maxDepth() + 1, 2000)) ASSERT_EQ(whole.depth(s), -1) << n;
    for (const std::size_t slice : {std::size_t{7}, std::size_t{1000}}) {
      BoxSetSearch sliced(grid, budget);
      (void)inSlices(sliced, slice);
      EXPECT_EQ(sliced.states(), whole.states()) << n << " slice " << slice;
      EXPECT_EQ(sliced.maxDepth(), whole.maxDepth()) << n << " slice " << slice;
      EXPECT_EQ(sliced.bytes(), whole.bytes()) << n << " slice " << slice;
    }
    engine::StopSource source;
    source.request_stop();
    BoxSetSearch stopped(grid, kRoomy);
    (void)inSlices(stopped, 100000, source.get_token());
    EXPECT_TRUE(stopped.cancelled()) << n;
    EXPECT_FALSE(stopped.complete()) << n;
  }
}

// runUntil() stops at the start's layer with the start's exact count (the best-move table's)
// and a solution of that length that solves the level; an unsolvable start is searched out.
TEST(BoxSetSearch, RunUntilTheStartGivesItsExactCountAndASolution) {
  const auto& levels = testing::shippedLevels();
  for (const int n : {1, 150, 320, 668, 739}) {
    const auto& entry = levels[static_cast<std::size_t>(n - 1)];
    const rules::Board level = entry.board();
    auto built = SearchGrid::build(level);
    ASSERT_TRUE(std::holds_alternative<SearchGrid>(built));
    const SearchGrid grid = std::get<SearchGrid>(std::move(built));
    if (!BoxSetSearch::fits(grid)) continue;
    BoxSetSearch search(grid, std::size_t{256} << 20);
    ASSERT_TRUE(search.runUntil(grid.start(), {})) << n;
    EXPECT_EQ(search.depth(grid.start()), entry.bestMove) << n;
    EXPECT_EQ(search.maxDepth(), entry.bestMove) << n;
    const std::string moves = search.solution(grid.start());
    EXPECT_EQ(static_cast<int>(moves.size()), entry.bestMove) << n;
    rules::Board b = level;
    ASSERT_TRUE(b.play(moves)) << n;
    EXPECT_TRUE(b.solved()) << n;
  }
  // Two boxes in a corridor's dead end can never both reach the targets beyond them.
  auto built = SearchGrid::build(rules::Board::parse({"#######", "#..$$@#", "#######"}));
  ASSERT_TRUE(std::holds_alternative<SearchGrid>(built));
  const SearchGrid grid = std::get<SearchGrid>(std::move(built));
  BoxSetSearch search(grid, kRoomy);
  EXPECT_FALSE(search.runUntil(grid.start(), {}));
  EXPECT_TRUE(search.complete());
  EXPECT_EQ(search.depth(grid.start()), -1);
}

}  // namespace
}  // namespace quillon::search
