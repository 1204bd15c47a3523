/** @file The pulls open to the figure from a set of its cells, four directions at once by bit sets. */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// The pulls of a room of at most 64 floor cells as bit operations on a box set: a pull in
/// direction d from cell c steps the figure back onto the free floor cell next to c in
/// direction d and drags the box from the cell on c's other side onto c. Working on sets of
/// cells instead of cell by cell, a box set's pulls from all its cells of one layer take a
/// few operations a box instead of two neighbour look-ups a cell and direction (most cells
/// have no pull at all).
class PullMasks {
 public:
  /// The tables of `grid`, which must have at most 64 floor cells.
  explicit PullMasks(const SearchGrid& grid);

  /// For each direction d (in the order of rules::kDirections), the cells of `cells` (the
  /// figure's cells; cells holding a box are left out) from which the figure can pull in d.
  [[nodiscard]] std::array<std::uint64_t, 4> from(std::uint64_t boxes, std::uint64_t cells) const noexcept {
    // beside[d]: the cells next to a box in direction d, that is those with a box on their
    // other side; a pull in d needs one there and a free cell in d, which is no box's
    // neighbour in the opposite direction.
    std::array<std::uint64_t, 4> beside{};
    for (std::uint64_t m = boxes; m; m &= m - 1) {
      const auto& b = beside_[static_cast<std::size_t>(std::countr_zero(m))];
      for (std::size_t d = 0; d < 4; ++d) beside[d] |= b[d];
    }
    const std::uint64_t figure = cells & ~boxes;
    std::array<std::uint64_t, 4> out{};
    for (std::size_t d = 0; d < 4; ++d) out[d] = figure & beside[d] & ~beside[opposite_[d]] & onward_[d];
    return out;
  }

 private:
  std::vector<std::array<std::uint64_t, 4>> beside_;  // per cell, its neighbour in each direction as a bit
  std::array<std::uint64_t, 4> onward_{};             // the cells with a floor neighbour in each direction
  std::array<std::size_t, 4> opposite_{};
};

}  // namespace quillon::search
