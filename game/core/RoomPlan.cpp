/** @file Flood fill of the room from the pieces inside it. */
#include "game/core/RoomPlan.hpp"

#include <algorithm>
#include <deque>
#include <set>

namespace quillon::rules {

// Scans the text once for the walls' bounding box and the seed cells, then spreads from all seeds
// through one queue until no new cell turns up.
std::vector<RoomPlan::Cell> RoomPlan::cells(const std::vector<std::string>& rows) {
  // Rows may differ in length: a position past a row's end reads as a space, which the fill enters
  // like floor.
  auto at = [&](int r, int c) {
    if (r < 0 || r >= static_cast<int>(rows.size())) return ' ';
    const std::string& row = rows[static_cast<std::size_t>(r)];
    return c >= 0 && c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : ' ';
  };
  int minR = 1 << 30, maxR = -(1 << 30), minC = 1 << 30, maxC = -(1 << 30);
  std::deque<Cell> open;
  std::set<Cell> room;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
      const char ch = at(r, c);
      if (ch == '#') {
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
        minC = std::min(minC, c);
        maxC = std::max(maxC, c);
      } else if (ch == '@' || ch == '+' || ch == '$' || ch == '*' || ch == '.') {
        open.push_back({r, c});
      }
    }
  // Without a wall the bounds keep their starting values, so minR exceeds maxR and even a map with
  // seeds gives no cells.
  if (minR > maxR) return {};
  auto inside = [&](Cell k) { return k.first >= minR && k.first <= maxR && k.second >= minC && k.second <= maxC; };
  while (!open.empty()) {
    const Cell k = open.front();
    open.pop_front();
    // Neighbours are queued untested and sifted here; a cell queued twice fails its second insert,
    // so the fill ends.
    if (!inside(k) || at(k.first, k.second) == '#' || !room.insert(k).second) continue;
    open.push_back({k.first + 1, k.second});
    open.push_back({k.first - 1, k.second});
    open.push_back({k.first, k.second + 1});
    open.push_back({k.first, k.second - 1});
  }
  return {room.begin(), room.end()};
}

}  // namespace quillon::rules
