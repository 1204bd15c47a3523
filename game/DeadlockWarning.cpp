/** @file The warning's checks, its tables beside the frames and the proof that follows the board. */
#include "game/DeadlockWarning.hpp"

#include <algorithm>

namespace quillon {

DeadlockWarning::DeadlockWarning(bool threads) : tables_(threads), proof_(threads) {}

void DeadlockWarning::start(const rules::Board& level) {
  proof_.cancel();
  provedOn_.reset();
  group_.clear();
  // The pairs and triples take up to some 18 ms on the roomiest levels, which no frame may
  // wait for; the single boxes need only the room's numbering.
  checks_.emplace(level, search::LostProof::Tables::Skip);
  // On a thread the tables are built in one piece (a hint asked meanwhile helps and waits);
  // without threads a frame gives them one slice, and so does a hint's slice.
  shared_ = std::make_shared<search::SharedLostProof>(level);
  tables_.start(
      [shared = shared_](engine::StopToken stop,
                         std::size_t steps) -> std::optional<std::shared_ptr<const search::LostProof>> {
        if (auto proof = shared->build(steps, std::move(stop))) return proof;
        return std::nullopt;
      },
      kTableSlice);
}

std::vector<rules::Cell> DeadlockWarning::check(const rules::Board& now, const search::HintTable* table) {
  if (!checks_) return {};
  const search::DeadlockReport report = checks_->check(now, table);
  // Where the table alone knows, the proof still looks for the group that causes it, so the
  // boxes named do not depend on whether the table was there first.
  follow(now, report.open || report.byTable ? checks_->positionOf(now) : std::nullopt);
  const bool proved = provedOn_ && !proof_.running() && !group_.empty();
  if (proved) return group_;
  return report.dead ? report.boxes : std::vector<rules::Cell>{};
}

void DeadlockWarning::follow(const rules::Board& now, std::optional<search::State> position) {
  // A proof made before the tables came is made again with them: they let it prove more.
  const bool current = withTables_ || !checks_->hasTables();
  if (position && position == provedOn_ && current) return;
  proof_.cancel();
  provedOn_.reset();
  group_.clear();
  if (!position) return;
  using Verdict = search::LostProof::Verdict;
  const auto known = shared_->find(*checks_->lostProof(), *position);
  const bool knownLost = known && known->verdict == Verdict::Lost;
  provedOn_ = position;
  withTables_ = checks_->hasTables();
  // What the hint proved solvable, or searched as far as this proof would, is not searched
  // again: it has no group to name.
  if (known && !knownLost &&
      (known->verdict == Verdict::Solvable || known->searched >= search::DeadlockProof::kMaxStates))
    return;
  auto proof = checks_->proofFor(now, knownLost);
  if (!proof) {
    provedOn_.reset();
    return;
  }
  // On a thread the proof runs in one piece; without threads a frame gives it one slice.
  auto work = std::make_shared<search::DeadlockProof>(std::move(*proof));
  // A cap reached without the pair and triple tables says nothing about a search with them.
  const bool keepUnknown = withTables_;
  proof_.start(
      [work, shared = shared_, keepUnknown](engine::StopToken stop,
                                            std::size_t states) -> std::optional<std::vector<rules::Cell>> {
        if (!work->advance(states, std::move(stop))) return std::nullopt;
        if (const auto v = work->verdict(); v && (*v != Verdict::Unknown || keepUnknown))
          shared->keep(work->proof(), work->state(), {*v, search::DeadlockProof::kMaxStates});
        return work->cells();
      },
      search::DeadlockProof::kFrameSlice);
}

bool DeadlockWarning::poll() {
  bool news = false;
  if (auto tables = tables_.poll()) {
    if (checks_) checks_->useTables(std::move(*tables));
    news = true;
  }
  // A new position cancels the proof under way, so an answer that arrives is provedOn_'s.
  if (auto group = proof_.poll()) {
    group_ = std::move(*group);
    news |= !group_.empty();
  }
  return news;
}

void DeadlockWarning::wait() {
  tables_.wait();
  proof_.wait();
}

}  // namespace quillon
