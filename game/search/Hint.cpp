/** @file Hint answers: a table look-up when the table is ready, else a forward proof from the position. */
#include "game/search/Hint.hpp"

#include <cctype>
#include <limits>

#include "game/search/HintAsk.hpp"

namespace quillon::search {

void Hint::useSolution(const rules::Board& start, std::string_view letters) {
  stored_.reset();
  if (letters.empty() || !start.hasPlayer()) return;
  auto path = std::make_shared<StoredPath>();
  rules::Board b = start;
  for (const char letter : letters) {
    const auto d = rules::directionFromSolutionLetter(letter);
    if (!d) continue;  // the playback skips other characters too
    path->boards.push_back(b);
    const auto step = b.apply(*d);
    if (!step) return;  // blocked: not a solution of this board
    path->steps.push_back(*step);
  }
  if (!b.solved() || path->steps.empty()) return;
  stored_ = std::move(path);
}

std::optional<HintAnswer> Hint::onStoredPath(const rules::Board& now) const {
  if (!stored_) return std::nullopt;
  const auto& boards = stored_->boards;
  for (std::size_t k = 0; k < boards.size(); ++k) {
    if (boards[k] != now) continue;
    HintAnswer a;
    a.source = HintAnswer::Source::Stored;
    a.verdict = HintAnswer::Verdict::Solvable;
    a.movesLeft = static_cast<int>(boards.size() - k);
    a.next = stored_->steps[k];
    a.message = std::to_string(a.movesLeft) + " moves left";
    return a;
  }
  return std::nullopt;
}

std::optional<HintAnswer> Hint::lookup(const rules::Board& now) const {
  HintAnswer a;
  // A box on a cell where it can reach no target is in no table and needs no search.
  if (table_ && table_->stranded(now)) {
    a.source = HintAnswer::Source::Table;
    a.verdict = HintAnswer::Verdict::Unsolvable;
    a.message = "this position cannot be solved";
    return a;
  }
  // A table knows the exact distance of what it holds; a ready one holds every solvable
  // position, one that gave up over its budget every position up to the depth it finished.
  if (table_ && table_->inRoom(now)) {
    a.source = HintAnswer::Source::Table;
    if (const auto e = table_->partialLookup(now)) {
      a.verdict = HintAnswer::Verdict::Solvable;
      a.movesLeft = e->movesLeft;
      a.next = e->next;
      a.message = std::to_string(a.movesLeft) + " moves left";
      return a;
    }
    if (auto stored = onStoredPath(now)) return stored;
    if (table_->ready()) {
      a.verdict = HintAnswer::Verdict::Unsolvable;
      a.message = "this position cannot be solved";
      return a;
    }
  }
  if (auto stored = onStoredPath(now)) return stored;
  a.source = HintAnswer::Source::Forward;
  if (now.solved() && now.hasPlayer()) {
    a.verdict = HintAnswer::Verdict::Solvable;
    a.message = "solved";
    return a;
  }
  return std::nullopt;
}

HintAnswer Hint::lostAnswer() {
  HintAnswer a;
  a.verdict = HintAnswer::Verdict::Unsolvable;
  a.message = "this position cannot be solved";
  return a;
}

std::size_t Hint::searchBytes() const noexcept {
  // The forward search stops on reaching a position a table holds, and gets what the table
  // leaves of the budget (at least an eighth of it: a finished table by box set takes seven
  // eighths at most, one by position three quarters). A table still building is paused while it is asked, and its
  // frontiers can fill the budget, so the search gets exactly what is left, maybe nothing (it then answers Unknown).
  const std::size_t held = table_ ? table_->bytes() : 0;
  if (table_ && table_->status() == HintTable::Status::Building) return held < forwardBytes_ ? forwardBytes_ - held : 0;
  return held + forwardBytes_ / 8 <= forwardBytes_ ? forwardBytes_ - held : forwardBytes_ / 8;
}

HintAnswer Hint::answerOf(const SolveResult& r) {
  HintAnswer a;
  a.source = HintAnswer::Source::Forward;
  switch (r.status) {
    case SolveResult::Status::Solved: {
      a.verdict = HintAnswer::Verdict::Solvable;
      a.movesLeft = r.moves;
      const char first = r.solution.front();
      a.next =
          rules::Step{*rules::directionFromSolutionLetter(first), std::isupper(static_cast<unsigned char>(first)) != 0};
      a.message = std::to_string(a.movesLeft) + " moves left";
      break;
    }
    case SolveResult::Status::Unsolvable:
      return lostAnswer();
    default:
      a.verdict = HintAnswer::Verdict::Unknown;
      a.message = "no hint: " + r.message;
      break;
  }
  return a;
}

HintAnswer Hint::ask(const rules::Board& now, engine::StopToken stop) const {
  HintAsk q(*this, now, {}, false);
  (void)q.advance(std::numeric_limits<std::size_t>::max(), std::move(stop));
  return q.answer();
}

void Hint::useLostProof(std::shared_ptr<SharedLostProof> shared) const {
  if (!shared) return;
  const std::lock_guard<std::mutex> held(lost_->lock);
  lost_->shared = std::move(shared);
}

std::shared_ptr<SharedLostProof> Hint::lostProofFor(const rules::Board& now) const {
  const std::lock_guard<std::mutex> held(lost_->lock);
  if (!lost_->shared || !lost_->shared->sameRoom(now)) lost_->shared = std::make_shared<SharedLostProof>(now);
  return lost_->shared;
}

std::optional<int> Hint::undosToSolvable(const rules::Board& now, const std::vector<rules::Step>& history,
                                         engine::StopToken stop) const {
  HintAsk q(*this, now, history, true);
  (void)q.advance(std::numeric_limits<std::size_t>::max(), std::move(stop));
  switch (q.answer().verdict) {
    case HintAnswer::Verdict::Solvable:
      return 0;
    case HintAnswer::Verdict::Unknown:
      return std::nullopt;
    case HintAnswer::Verdict::Unsolvable:
      break;
  }
  return q.undos();
}

}  // namespace quillon::search
