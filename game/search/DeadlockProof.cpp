/** @file The warning's lost-position proof and the shrinking of its group, a slice at a time. */
#include "game/search/DeadlockProof.hpp"

#include <algorithm>
#include <bit>

namespace quillon::search {

// Runs one search at a time: first the whole position, then, once that is lost, the group less one
// box. Each verdict reached in advance decides whether that box is dropped before tryNext starts
// the next search.
DeadlockProof::DeadlockProof(std::shared_ptr<const LostProof> proof, State s, bool knownLost)
    : proof_(std::move(proof)), s_(s) {
  if (!proof_ || !proof_->active()) {
    done_ = true;
    return;
  }
  if (!knownLost) {
    search_.emplace(*proof_, s_, kMaxStates);
    return;
  }
  verdict_ = LostProof::Verdict::Lost;
  group_ = untried_ = s_.boxes;
  done_ = !tryNext();
}

bool DeadlockProof::tryNext() {
  if (!untried_) return false;
  // Boxes on targets are tried first: they are the likeliest to have no part in it.
  const std::uint64_t onTargets = untried_ & proof_->grid().targets();
  // With untried boxes 0b1011 and a target under bit 1, the order is bit 1, bit 0, bit 3.
  without_ = bit(std::countr_zero(onTargets ? onTargets : untried_));
  untried_ &= ~without_;
  search_.emplace(*proof_, State{group_ & ~without_, s_.player}, kShrinkStates);
  return true;
}

bool DeadlockProof::advance(std::size_t states, engine::StopToken stop) {
  if (done_) return true;
  const auto verdict = search_->advance(states, stop);
  if (!verdict) return false;
  // Must be read before the reset destroys the search.
  const bool capped = search_->capped();
  search_.reset();
  const bool lost = *verdict == LostProof::Verdict::Lost;
  if (!without_) {
    // Unknown without the cap means a stop request, which leaves verdict_ empty.
    if (*verdict != LostProof::Verdict::Unknown || capped) verdict_ = verdict;
    if (!lost) {
      done_ = true;
      return true;
    }
    group_ = untried_ = s_.boxes;
  } else if (lost) {
    // Later searches start from this smaller group; after any other verdict the box stays in.
    group_ &= ~without_;
  }
  // Stopping here is sound: group_ is already proved lost.
  if (stop.stop_requested() || !tryNext()) done_ = true;
  return done_;
}

std::vector<rules::Cell> DeadlockProof::cells() const {
  std::vector<rules::Cell> out;
  for (std::uint64_t b = group_; b; b &= b - 1) out.push_back(proof_->grid().cell(std::countr_zero(b)));
  std::sort(out.begin(), out.end(),
            [](rules::Cell a, rules::Cell b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
  return out;
}

}  // namespace quillon::search
