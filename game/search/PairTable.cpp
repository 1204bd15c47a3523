/** @file The backward search over two boxes and the figure that fills the pair table. */
#include "game/search/PairTable.hpp"

#include <bit>

namespace quillon::search {

using rules::kDirections;

PairTable::PairTable(const SearchGrid& grid) {
  if (grid.boxCount() != grid.targetCount() || grid.boxCount() < 2) return;
  const int n = grid.size();
  partners_.assign(std::size_t{SearchGrid::kMaxCells} * kFigureCells, 0);
  struct Three {
    std::uint8_t a, b, p;
  };
  std::vector<Three> queue;
  const auto add = [&](int a, int b, int p) {
    // Pulls never bring a box onto a figure-only cell: a box there can reach no target.
    if (a >= SearchGrid::kMaxCells || b >= SearchGrid::kMaxCells) return;
    auto& word = partners_[index(a, p)];
    if (word & bit(b)) return;
    word |= bit(b);
    partners_[index(b, p)] |= bit(a);
    queue.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(p)});
  };
  const std::uint64_t targets = grid.targets();
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b)
      if (SearchGrid::holdsBox(targets, a) && SearchGrid::holdsBox(targets, b))
        for (int p = 0; p < n; ++p)
          if (p != a && p != b) add(a, b, p);
  // Order does not matter here (only whether an end can be reached), so the queue is a stack.
  while (!queue.empty()) {
    const Three s = queue.back();
    queue.pop_back();
    const std::uint64_t boxes = bit(s.a) | bit(s.b);
    for (auto d : kDirections) {
      const auto q = grid.next(s.p, d);
      if (q == SearchGrid::kNone || SearchGrid::holdsBox(boxes, q)) continue;
      add(s.a, s.b, q);  // the walk back to q
      const auto box = grid.next(s.p, rules::opposite(d));
      if (box == SearchGrid::kNone || !SearchGrid::holdsBox(boxes, box)) continue;
      // The pull that drags the box behind the figure onto the figure's cell.
      add(box == s.a ? s.b : s.a, s.p, q);
    }
  }
}

bool PairTable::lost(std::uint64_t boxes, int player) const noexcept {
  for (std::uint64_t b = boxes; b; b &= b - 1)
    if (lostWith(std::countr_zero(b), boxes, player)) return true;
  return false;
}

}  // namespace quillon::search
