/** @file Which cells of a board are inside its walls, so the room's floor can be drawn apart from the ground around it. */
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * Cells are 2 world units with their centres on odd coordinates (as boards are laid out), so
 * a position's cell is (floor(x / 2), floor(z / 2)). The room is every cell reachable from
 * the seeds (figure, boxes, targets) in four directions without crossing a wall; a region
 * that leaks past the walls' bounding box is cut off at that box, so an open map still gets
 * a finite floor.
 */
class FloorPlan {
 public:
  using Cell = std::pair<int, int>;
  [[nodiscard]] static Cell cellOf(Vec3 position);
  [[nodiscard]] static Vec3 centreOf(Cell cell, float y);
  [[nodiscard]] static std::set<Cell> room(const std::vector<Vec3>& walls, const std::vector<Vec3>& seeds);
};

}  // namespace quillon::engine
