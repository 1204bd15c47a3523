/** @file Lost groups of boxes and the exact table answer, with the boxes that cause each. */
#include "game/search/Deadlock.hpp"

#include <bit>

namespace quillon::search {

Deadlock::Deadlock(const rules::Board& level) : lost_(level) {}

DeadlockReport Deadlock::check(const rules::Board& now, const HintTable* table) const {
  DeadlockReport r;
  std::uint64_t culprits = 0;
  if (const auto s = lost_.stateOf(now)) {
    culprits = lost_.culprits(*s);
  } else if (lost_.active() && lost_.sameRoom(now)) {
    // A box on a figure-only cell makes no state: it is the culprit itself.
    r.boxes = lost_.grid().strandedBoxes(now);
  }
  if (!culprits && r.boxes.empty() && table && table->unsolvable(now)) {
    r.exact = true;
    for (const rules::Cell c : now.boxCells())
      if (!now.isTarget(c)) r.boxes.push_back(c);
  }
  for (std::uint64_t b = culprits; b; b &= b - 1) r.boxes.push_back(lost_.grid().cell(std::countr_zero(b)));
  r.dead = culprits || r.exact || !r.boxes.empty();
  if (table && table->ready() && table->inRoom(now)) r.exact = true;
  return r;
}

}  // namespace quillon::search
