/** @file Lost groups of boxes and the exact table answer, with the boxes that cause each. */
#include "game/search/Deadlock.hpp"

#include <bit>

namespace quillon::search {

Deadlock::Deadlock(const rules::Board& level, LostProof::Tables tables)
    : lost_(std::make_shared<const LostProof>(level, tables)) {}

void Deadlock::useTables(std::shared_ptr<const LostProof> proof) {
  // A proof of another room would name cells of another numbering.
  if (proof && proof->hasTables() && proof->active() == lost_->active() && proof->sameRoom(*lost_))
    lost_ = std::move(proof);
}

DeadlockReport Deadlock::check(const rules::Board& now, const HintTable* table) const {
  DeadlockReport r;
  std::uint64_t culprits = 0;
  const auto s = lost_->stateOf(now);
  if (s) {
    culprits = lost_->culprits(*s);
  } else if (lost_->active() && lost_->sameRoom(now)) {
    // A box on a figure-only cell makes no state: it is the culprit itself.
    r.boxes = lost_->grid().strandedBoxes(now);
  }
  if (!culprits && r.boxes.empty() && table && table->unsolvable(now)) {
    r.exact = r.byTable = true;
    for (const rules::Cell c : now.boxCells())
      if (!now.isTarget(c)) r.boxes.push_back(c);
  }
  for (std::uint64_t b = culprits; b; b &= b - 1) r.boxes.push_back(lost_->grid().cell(std::countr_zero(b)));
  r.dead = culprits || r.exact || !r.boxes.empty();
  if (table && table->ready() && table->inRoom(now)) r.exact = true;
  // A partial table holds only solvable positions: one it holds needs no proof.
  r.open = s && !r.dead && !r.exact && !(table && table->partialLookup(now));
  r.byTable = r.byTable && s;
  return r;
}

std::optional<State> Deadlock::positionOf(const rules::Board& now) const {
  const auto s = lost_->stateOf(now);
  if (!s) return std::nullopt;
  return lost_->normalized(*s);
}

std::optional<DeadlockProof> Deadlock::proofFor(const rules::Board& now, bool knownLost) const {
  const auto s = lost_->stateOf(now);
  if (!s) return std::nullopt;
  return DeadlockProof(lost_, *s, knownLost);
}

}  // namespace quillon::search
