/** @file A check shared by the search tests: the steps and pushes a SearchGrid takes from a position are
 * rules::Board's. */
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/Board.hpp"
#include "game/search/PathFinder.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search::testing {

/// Every single step from `b` (as the backward search and the hint read them) and every push
/// the forward solver is offered there are the ones rules::Board takes; the state maps back to
/// the same board. A push the board makes onto a figure-only cell is one no state holds: the
/// grid's step gives nothing and the board after it has that box stranded. `where` names the
/// position in failures.
inline void expectGridRulesAreTheBoards(const SearchGrid& grid, const rules::Board& b, const std::string& where) {
  const auto s = grid.stateOf(b);
  ASSERT_TRUE(s) << where;
  EXPECT_EQ(grid.boardOf(*s).rows(), b.rows()) << where;
  for (auto d : rules::kDirections) {
    const auto kind = b.classify(d);
    const auto stepped = grid.step(*s, d);
    rules::Board after = b;
    (void)after.apply(d);
    if (kind == rules::StepKind::Push && !stepped) {
      const rules::Cell box = after.player().moved(d);
      EXPECT_EQ(grid.strandedBoxes(after), std::vector<rules::Cell>{box}) << where;
      EXPECT_FALSE(grid.stateOf(after)) << where;
      EXPECT_TRUE(grid.isDead(grid.indexOf(box))) << where;
      continue;
    }
    ASSERT_EQ(stepped.has_value(), kind != rules::StepKind::Blocked) << where;
    if (!stepped) continue;
    EXPECT_EQ(stepped->push, kind == rules::StepKind::Push) << where;
    EXPECT_EQ(grid.stateOf(after), stepped->state) << where;
  }
  // A push of a box in a direction is offered exactly when the figure can walk behind that
  // box and the board then pushes.
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist{};
  grid.walkDistances(s->player, s->boxes, dist);
  std::vector<std::pair<int, rules::Direction>> offered;
  grid.forEachPush(s->boxes, dist, [&](int box, rules::Direction d, int, int) { offered.push_back({box, d}); });
  for (const auto box : b.boxCells()) {
    for (auto d : rules::kDirections) {
      const auto stand = box.moved(rules::opposite(d));
      bool legal = false;
      if (const auto walk = PathFinder::walk(b, stand)) {
        rules::Board there = b;
        (void)there.play(*walk);
        legal = there.classify(d) == rules::StepKind::Push;
      }
      const bool byGrid =
          std::find(offered.begin(), offered.end(), std::pair{static_cast<int>(grid.indexOf(box)), d}) != offered.end();
      EXPECT_EQ(byGrid, legal) << where << " box " << box.row << "," << box.column;
    }
  }
}

}  // namespace quillon::search::testing
