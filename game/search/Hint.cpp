/** @file Hint answers: a table look-up when the table is ready, else a forward proof from the position. */
#include "game/search/Hint.hpp"

#include <cctype>

#include "game/search/Solver.hpp"

namespace quillon::search {

HintAnswer Hint::ask(const rules::Board& now, engine::StopToken stop) const {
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
    if (table_->ready()) {
      a.verdict = HintAnswer::Verdict::Unsolvable;
      a.message = "this position cannot be solved";
      return a;
    }
  }
  a.source = HintAnswer::Source::Forward;
  if (now.solved() && now.hasPlayer()) {
    a.verdict = HintAnswer::Verdict::Solvable;
    a.message = "solved";
    return a;
  }
  // Lost positions are proved by the small search first: the forward search would have to
  // exhaust every position the pushes reach before it could say so.
  if (const auto lost = lostProofFor(now)) {
    const auto s = lost->stateOf(now);
    if (s && lost->prove(*s, kLostProofStates, stop) == LostProof::Verdict::Lost) {
      a.verdict = HintAnswer::Verdict::Unsolvable;
      a.message = "this position cannot be solved";
      return a;
    }
  }
  // The forward search stops on reaching a position a table holds, and gets what the table
  // leaves of the budget (at least a quarter of it).
  const std::size_t held = table_ ? table_->bytes() : 0;
  const std::size_t bytes = held + forwardBytes_ / 4 <= forwardBytes_ ? forwardBytes_ - held : forwardBytes_ / 4;
  SolveResult r;
  if (table_) {
    r = table_->forwardProof(now, bytes, stop);
  } else {
    SolveLimits limits;
    limits.maxBytes = bytes;
    limits.stop = stop;
    r = Solver::solve(now, limits);
  }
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
      a.verdict = HintAnswer::Verdict::Unsolvable;
      a.message = "this position cannot be solved";
      break;
    default:
      a.verdict = HintAnswer::Verdict::Unknown;
      a.message = "no hint: " + r.message;
      break;
  }
  return a;
}

std::shared_ptr<const LostProof> Hint::lostProofFor(const rules::Board& now) const {
  const std::lock_guard<std::mutex> held(lost_->lock);
  if (!lost_->proof || !lost_->proof->sameRoom(now)) lost_->proof = std::make_shared<const LostProof>(now);
  return lost_->proof;
}

std::optional<int> Hint::undosToSolvable(const rules::Board& now, const std::vector<rules::Step>& history,
                                         engine::StopToken stop) const {
  rules::Board b = now;
  for (std::size_t undos = 0;; ++undos) {
    const auto verdict = ask(b, stop).verdict;
    if (verdict == HintAnswer::Verdict::Solvable) return static_cast<int>(undos);
    if (verdict == HintAnswer::Verdict::Unknown || undos == history.size()) return std::nullopt;
    b.undo(history[history.size() - 1 - undos]);
  }
}

}  // namespace quillon::search
