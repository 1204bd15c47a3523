/** @file The room flood fill. */
#include "engine/gl/FloorPlan.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace quillon::engine {

// Finds the floor by a breadth-first fill over grid cells, with one set serving as both result and
// visited marks. Positions become cells on the way in and centres on the way out: x = -0.5 floors
// to cell -1, whose centre is x = -1.
FloorPlan::Cell FloorPlan::cellOf(Vec3 p) {
  return {static_cast<int>(std::floor(p.x * 0.5f)), static_cast<int>(std::floor(p.z * 0.5f))};
}

Vec3 FloorPlan::centreOf(Cell c, float y) {
  return {static_cast<float>(c.first) * 2 + 1, y, static_cast<float>(c.second) * 2 + 1};
}

std::set<FloorPlan::Cell> FloorPlan::room(const std::vector<Vec3>& walls, const std::vector<Vec3>& seeds) {
  std::set<Cell> out;
  if (walls.empty()) return out;
  std::set<Cell> wall;
  // Inverted start values let the first wall set all four bounds.
  int x0 = 1 << 30, x1 = -(1 << 30), z0 = x0, z1 = x1;
  for (Vec3 w : walls) {
    Cell c = cellOf(w);
    wall.insert(c);
    x0 = std::min(x0, c.first);
    x1 = std::max(x1, c.first);
    z0 = std::min(z0, c.second);
    z1 = std::max(z1, c.second);
  }
  std::deque<Cell> todo;
  for (Vec3 s : seeds) {
    Cell c = cellOf(s);
    // Seeds on a wall or outside the box are dropped, so the result can be empty.
    if (c.first < x0 || c.first > x1 || c.second < z0 || c.second > z1 || wall.count(c) || out.count(c)) continue;
    out.insert(c);
    todo.push_back(c);
  }
  while (!todo.empty()) {
    Cell c = todo.front();
    todo.pop_front();
    for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      Cell n{c.first + d.first, c.second + d.second};
      if (n.first < x0 || n.first > x1 || n.second < z0 || n.second > z1) continue;
      if (wall.count(n) || out.count(n)) continue;
      // Marked when queued, not when popped, so no cell is queued twice.
      out.insert(n);
      todo.push_back(n);
    }
  }
  return out;
}

}  // namespace quillon::engine
