/** @file The neighbour tables behind the pulls by bit sets. */
#include "game/search/PullMasks.hpp"

#include <algorithm>

namespace quillon::search {

// Looks up each cell's four neighbours once and keeps them as bits, so that from() works on whole
// sets.
PullMasks::PullMasks(const SearchGrid& grid)
    : beside_(static_cast<std::size_t>(std::min(grid.size(), SearchGrid::kMaxCells))) {
  // The opposite's enum value serves as an index here, so kDirections must list directions in enum
  // order.
  for (std::size_t d = 0; d < 4; ++d) opposite_[d] = static_cast<std::size_t>(rules::opposite(rules::kDirections[d]));
  for (std::size_t c = 0; c < beside_.size(); ++c)
    for (std::size_t d = 0; d < 4; ++d) {
      const auto m = grid.next(static_cast<int>(c), rules::kDirections[d]);
      if (m == SearchGrid::kNone || m >= SearchGrid::kMaxCells) continue;
      beside_[c][d] = bit(m);
      onward_[d] |= bit(static_cast<int>(c));
    }
}

}  // namespace quillon::search
