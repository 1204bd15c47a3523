/** @file The lost-position tables built once for the hint and the warning, and the verdicts they share. */
#include "game/search/SharedLostProof.hpp"

#include <algorithm>
#include <bit>

namespace quillon::search {

// Builds one level's lost-position tables in pieces that several threads may take turns at, and
// remembers the verdicts reached with them. The tables grow in building_ under buildLock_; once
// complete, that same object is published through done_ under lock_ and built no further. Where
// both locks are held, buildLock_ is taken first, an order that keeps builders from deadlocking.
// Verdicts are filed by board cells, so they can be found through another proof of the same room.
SharedLostProof::SharedLostProof(const rules::Board& level)
    : skip_(std::make_shared<const LostProof>(level, LostProof::Tables::Skip)),
      building_(std::make_shared<LostProof>(level, LostProof::Tables::Skip)) {}

std::shared_ptr<const LostProof> SharedLostProof::ready() const {
  const std::lock_guard<std::mutex> held(lock_);
  return done_;
}

std::shared_ptr<const LostProof> SharedLostProof::build(std::size_t steps, engine::StopToken stop) {
  if (auto done = ready()) return done;
  for (std::size_t worked = 0; worked < steps;) {
    if (stop.stop_requested()) return nullptr;
    // Scoped to one pass of the loop, so the lock is released between pieces and another caller
    // can get in.
    std::unique_lock<std::mutex> building(buildLock_, std::defer_lock);
    // A frame's slice must not wait for a thread's piece; a thread's build waits for it.
    if (steps == kWhole) {
      building.lock();
    } else if (!building.try_lock()) {
      return nullptr;
    }
    // Without this second look, a caller that waited could go on building tables that others
    // already read through done_.
    if (auto done = ready()) return done;  // finished by another while this waited
    // A budget of 40000 runs as pieces of 32768 and 7232.
    const std::size_t piece = std::min(kChunk, steps - worked);
    worked += piece;
    if (building_->buildTables(piece)) {
      const std::lock_guard<std::mutex> held(lock_);
      done_ = building_;
      return done_;
    }
  }
  return nullptr;
}

// Two bytes per cell, the figure last: three boxes give an eight-byte key.
std::optional<std::string> SharedLostProof::keyOf(const LostProof& proof, State s) const {
  if (!proof.active() || !proof.sameRoom(*skip_)) return std::nullopt;
  const State n = proof.normalized(s);
  std::string key;
  const auto put = [&](rules::Cell c) {
    key.push_back(static_cast<char>(c.row));
    key.push_back(static_cast<char>(c.column));
  };
  // Cells in row-major order, whatever order the proof numbered them in.
  std::array<rules::Cell, SearchGrid::kMaxCells> boxes{};
  std::size_t count = 0;
  for (std::uint64_t b = n.boxes; b; b &= b - 1) boxes[count++] = proof.grid().cell(std::countr_zero(b));
  std::sort(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(count),
            [](rules::Cell a, rules::Cell b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
  for (std::size_t i = 0; i < count; ++i) put(boxes[i]);
  put(proof.grid().cell(n.player));
  return key;
}

void SharedLostProof::keep(const LostProof& proof, State s, Known known) {
  auto key = keyOf(proof, s);
  if (!key) return;
  const std::lock_guard<std::mutex> held(lock_);
  for (Kept& k : kept_) {
    if (k.key != *key) continue;
    const bool settled = k.known.verdict != LostProof::Verdict::Unknown;
    // An Unknown at 5000 positions gives way to one at 20000 or to a settled verdict, not to one
    // at 3000.
    if (!settled && (known.verdict != LostProof::Verdict::Unknown || known.searched > k.known.searched))
      k.known = known;
    return;
  }
  // The ninth distinct position overwrites the first; updating a kept entry does not renew its
  // turn.
  kept_[next_] = Kept{std::move(*key), known};
  next_ = (next_ + 1) % kept_.size();
}

std::optional<SharedLostProof::Known> SharedLostProof::find(const LostProof& proof, State s) const {
  const auto key = keyOf(proof, s);
  if (!key) return std::nullopt;
  const std::lock_guard<std::mutex> held(lock_);
  for (const Kept& k : kept_)
    if (k.key == *key) return k.known;
  return std::nullopt;
}

}  // namespace quillon::search
