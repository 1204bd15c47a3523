/** @file The lost-position search, resumable between slices. */
#include "game/search/LostSearch.hpp"

#include <bit>

namespace quillon::search {

namespace {

// Each slot of the table takes 16 bytes and it grows by doubling up to three quarters full.
constexpr std::size_t kBytesPerState = 32;

}  // namespace

LostSearch::LostSearch(const LostProof& proof, State s, std::size_t maxStates)
    : proof_(proof),
      maxStates_(maxStates),
      seen_(maxStates * kBytesPerState, std::size_t{1} << 12),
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
  stack_ = {};
  return v;
}

std::optional<LostProof::Verdict> LostSearch::advance(std::size_t states, engine::StopToken stop) {
  if (verdict_) return verdict_;
  const SearchGrid& grid = proof_.grid();
  std::array<State, SearchGrid::kMaxCells * 4> next;
  for (std::size_t expanded = 0; !stack_.empty(); ++expanded) {
    if (expanded >= states) return std::nullopt;
    if ((expanded & 255) == 255 && stop.stop_requested()) return finish(LostProof::Verdict::Unknown);
    const State at = stack_.back();
    stack_.pop_back();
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
      if (full_ && grid.lowerBound(next[k].boxes) >= SearchGrid::kFar) continue;
      const State n = proof_.normalized(next[k]);
      std::uint32_t value = 0;
      const auto ins = seen_.insert(n, value);
      if (ins == StateTable::Insert::Full || seen_.size() > maxStates_) return finish(LostProof::Verdict::Unknown);
      if (ins == StateTable::Insert::Added) stack_.push_back(n);
    }
  }
  return finish(LostProof::Verdict::Lost);
}

}  // namespace quillon::search
