/** @file Shortest walks and fewest-move push paths on the current board, for tap to walk and tap to push. */
#pragma once

#include <optional>
#include <string>

#include "game/core/Board.hpp"

namespace quillon::search {

/// Paths for the figure on a board as it stands, in solution letters (lower case walk, upper
/// case push). Both searches stay on the map text: on an open map a path that would leave it
/// is not offered (the answer is then "nothing" or a longer path over the map). Each call is
/// independent and touches no shared state, so any thread may call it.
class PathFinder {
 public:
  /// A shortest walk (fewest steps, no push) from the figure to `goal`: the empty text when
  /// the figure stands there, nothing when `goal` is a wall, holds a box, lies off the map or
  /// cannot be reached without pushing.
  [[nodiscard]] static std::optional<std::string> walk(const rules::Board& board, rules::Cell goal);

  /// The fewest moves (walking steps and pushes, as the step counter counts them) that bring
  /// the box on `box` to `goal` while every other box stays put. The search runs over (box
  /// cell, side of the box the figure stands on) with the walks in between as edge costs.
  /// Empty text when the box already stands on `goal`; nothing when `box` holds no box or the
  /// other boxes and walls allow no such path.
  [[nodiscard]] static std::optional<std::string> push(const rules::Board& board, rules::Cell box, rules::Cell goal);
};

}  // namespace quillon::search
