/** @file The lost-position search, resumable between slices. */
#include "game/search/LostSearch.hpp"

#include <algorithm>
#include <bit>

namespace quillon::search {

namespace {

// Each slot of the table takes 16 bytes and it grows by doubling up to three quarters full.
constexpr std::size_t kBytesPerState = 32;
// The most positions one expansion adds past the cap: a push of every box each way.
constexpr std::size_t kOneExpansion = SearchGrid::kMaxCells * 4;

}  // namespace

std::size_t LostSearch::bytesFor(std::size_t mostStates) noexcept {
  // The table, and the stack, which holds at most what the table does.
  return (mostStates + kOneExpansion) * (kBytesPerState + sizeof(State));
}

LostSearch::LostSearch(const LostProof& proof, State s, std::size_t maxStates, std::size_t mostStates)
    : proof_(proof),
      maxStates_(maxStates),
      mostStates_(std::max(maxStates, mostStates)),
      seen_((mostStates_ + kOneExpansion) * kBytesPerState, std::size_t{1} << 12),
      full_(proof.active() && std::popcount(s.boxes) == proof.grid().targetCount()) {
  if (!proof.active()) {
    verdict_ = LostProof::Verdict::Unknown;
    return;
  }
  const SearchGrid& grid = proof.grid();
  if (proof.culprits(s) || (full_ && grid.lowerBound(s.boxes) >= SearchGrid::kFar)) {
    verdict_ = LostProof::Verdict::Lost;
    return;
  }
  if ((s.boxes & ~grid.targets()) == 0) {
    verdict_ = LostProof::Verdict::Solvable;
    return;
  }
  const State first = proof.normalized(s);
  std::uint32_t none = 0;
  if (seen_.insert(first, none) == StateTable::Insert::Full) {
    verdict_ = LostProof::Verdict::Unknown;
    return;
  }
  stack_.push_back(first);
}

LostProof::Verdict LostSearch::finish(LostProof::Verdict v) {
  verdict_ = v;
  capped_ = false;
  stack_ = {};
  return v;
}

void LostSearch::allow(std::size_t maxStates) {
  if (!capped_ || maxStates <= maxStates_) return;
  maxStates_ = std::min(maxStates, mostStates_);
  capped_ = false;
  verdict_.reset();
}

std::optional<LostProof::Verdict> LostSearch::advance(std::size_t states, engine::StopToken stop) {
  if (verdict_) return verdict_;
  const SearchGrid& grid = proof_.grid();
  std::array<State, SearchGrid::kMaxCells * 4> next;
  for (std::size_t expanded = 0; !stack_.empty(); ++expanded) {
    if (expanded >= states) return std::nullopt;
    if ((expanded & 255) == 255 && stop.stop_requested()) return finish(LostProof::Verdict::Unknown);
    // The cap is looked at between expansions only, so that a search let go on from here is
    // the search that had the higher cap from the start.
    if (seen_.size() >= maxStates_) {
      capped_ = true;
      verdict_ = LostProof::Verdict::Unknown;
      return verdict_;
    }
    const State at = stack_.back();
    stack_.pop_back();
    ++expanded_;
    grid.walkDistances(at.player, at.boxes, dist_);
    std::size_t count = 0;
    bool solved = false;
    grid.forEachPush(at.boxes, dist_, [&](int box, rules::Direction, int dest, int) {
      if (solved || grid.isDead(dest)) return;
      const std::uint64_t boxes = (at.boxes & ~bit(box)) | bit(dest);
      if (proof_.lostAfterPush(boxes, dest, box)) return;
      if ((boxes & ~grid.targets()) == 0) solved = true;
      next[count++] = State{boxes, static_cast<std::uint8_t>(box)};
    });
    if (solved) return finish(LostProof::Verdict::Solvable);
    for (std::size_t k = 0; k < count; ++k) {
      const State n = proof_.normalized(next[k]);
      std::uint32_t value = 0;
      const auto ins = seen_.insert(n, value);
      if (ins == StateTable::Insert::Full) return finish(LostProof::Verdict::Unknown);
      // The assignment bound is the dearest check, so it is made once a position, when first
      // seen; one without an assignment stays seen, so that it is not weighed again.
      if (ins == StateTable::Insert::Added && !(full_ && grid.lowerBound(n.boxes) >= SearchGrid::kFar))
        stack_.push_back(n);
    }
  }
  return finish(LostProof::Verdict::Lost);
}

}  // namespace quillon::search
