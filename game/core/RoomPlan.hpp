/** @file The room of a board: the cells inside its walls, where the floor is laid lighter. */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillon::rules {

/**
 * The room is every cell reachable from the figure, the boxes and the targets in four
 * directions without crossing a wall; a region that leaks past the walls' bounding box is cut
 * off at that box, so an open map still gets a finite floor. Cells are (row, column) of the
 * level's text rows.
 */
class RoomPlan {
 public:
  using Cell = std::pair<int, int>;
  /** The room's cells, in row order then column order. */
  [[nodiscard]] static std::vector<Cell> cells(const std::vector<std::string>& rows);
};

}  // namespace quillon::rules
