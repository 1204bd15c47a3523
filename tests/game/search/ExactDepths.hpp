/** @file A check shared by the backward searches' tests: every position's depth is its exact distance by the forward
 * steps alone. */
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/search/BackwardLayers.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search::testing {

/// Calls f(state) for every position of a room of at most 20-odd box cells: each box set of
/// the targets' count, with the figure on each other cell.
template <typename F>
void forEachPosition(const SearchGrid& grid, F&& f) {
  const int boxes = std::popcount(grid.targets());
  for (std::uint64_t set = 0; set < bit(grid.boxCells()); ++set) {
    if (std::popcount(set) != boxes) continue;
    for (int c = 0; c < grid.size(); ++c)
      if (!SearchGrid::holdsBox(set, c)) f(State{set, static_cast<std::uint8_t>(c)});
  }
}

/// Every position of the room (each box set of the targets' count, the figure on each other
/// cell) checked against the forward steps alone: a solved position is at 0, any other at one
/// more than the nearest position one step on, or unreached when no step leads to a reached
/// one. Only exact distances meet all three, so a walk or pull a search leaves out, or a depth
/// off by one, shows here. A search cut short (`whole` false) knows the layers it finished and
/// nothing deeper. For rooms of at most 20 box cells.
inline void expectExactDepths(const SearchGrid& grid, const BackwardLayers& back, bool whole,
                              const std::string& where) {
  bool failed = false;
  forEachPosition(grid, [&](State s) {
    if (failed) return;
    int want = s.boxes == grid.targets() ? 0 : -1;
    for (int i = 0; want != 0 && i < 4; ++i) {
      const auto t = grid.step(s, rules::kDirections[static_cast<std::size_t>(i)]);
      if (!t || back.depth(t->state) < 0) continue;
      if (want < 0 || back.depth(t->state) + 1 < want) want = back.depth(t->state) + 1;
    }
    if (!whole && want > back.maxDepth()) want = -1;
    EXPECT_EQ(back.depth(s), want) << where << " cell " << int{s.player};
    failed = back.depth(s) != want;
  });
}

}  // namespace quillon::search::testing
