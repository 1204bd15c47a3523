/** @file Dead cells, frozen boxes and the exact table answer, with the boxes that cause each. */
#include "game/search/Deadlock.hpp"

#include <bit>
#include <variant>

namespace quillon::search {

Deadlock::Deadlock(const rules::Board& level) {
  auto built = SearchGrid::build(level);
  if (auto* g = std::get_if<SearchGrid>(&built)) grid_.emplace(std::move(*g));
}

DeadlockReport Deadlock::check(const rules::Board& now, const HintTable* table) const {
  DeadlockReport r;
  std::uint64_t culprits = 0;
  std::optional<State> s;
  if (grid_ && grid_->boxCount() == grid_->targetCount()) {
    s = grid_->stateOf(now);
    // A box on a figure-only cell makes no state: it is the culprit itself.
    if (!s) r.boxes = grid_->strandedBoxes(now);
  }
  if (s) {
    const std::uint64_t offTarget = s->boxes & ~grid_->targets();
    for (std::uint64_t b = offTarget; b; b &= b - 1) {
      const int cell = std::countr_zero(b);
      if ((grid_->deadCells() & bit(cell)) || grid_->frozen(cell, s->boxes)) culprits |= bit(cell);
    }
  }
  if (!culprits && r.boxes.empty() && table && table->unsolvable(now)) {
    r.exact = true;
    for (const rules::Cell c : now.boxCells())
      if (!now.isTarget(c)) r.boxes.push_back(c);
  }
  for (std::uint64_t b = culprits; b; b &= b - 1) r.boxes.push_back(grid_->cell(std::countr_zero(b)));
  r.dead = culprits || r.exact || !r.boxes.empty();
  if (table && table->ready() && table->inRoom(now)) r.exact = true;
  return r;
}

}  // namespace quillon::search
