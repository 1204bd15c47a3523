/** @file Building the hint table with a byte ceiling and a stop token, and looking positions up in it. */
#include "game/search/HintTable.hpp"

#include <variant>

namespace quillon::search {

HintTable HintTable::build(const rules::Board& level, std::size_t maxBytes, engine::StopToken stop) {
  HintTable t;
  auto built = SearchGrid::build(level);
  if (auto* err = std::get_if<std::string>(&built)) {
    t.message_ = "no hint table: " + *err;
    return t;
  }
  t.grid_ = std::make_unique<SearchGrid>(std::get<SearchGrid>(std::move(built)));
  if (t.grid_->boxCount() != t.grid_->targetCount()) {
    // Solved positions then leave spare boxes anywhere; the table counts only full rooms.
    t.grid_.reset();
    t.message_ = "no hint table: the level has more boxes than targets";
    return t;
  }
  t.search_ = std::make_unique<BackwardSearch>(*t.grid_, maxBytes);
  t.search_->runAll(stop);
  t.states_ = t.search_->states();
  t.bytes_ = t.search_->bytes();
  if (t.search_->complete()) {
    t.status_ = Status::Ready;
    t.message_ = "hint table of " + std::to_string(t.states_) + " positions, " + std::to_string(t.bytes_ >> 20) +
                 " MiB, deepest " + std::to_string(t.search_->maxDepth()) + " moves";
    return t;
  }
  if (t.search_->cancelled()) {
    t.status_ = Status::Cancelled;
    t.message_ = "hint table cancelled";
    t.search_.reset();
    t.bytes_ = 0;
    return t;
  }
  t.status_ = Status::OverBudget;
  t.message_ = "hint table gave up: more than " + std::to_string(maxBytes >> 20) + " MiB after " +
               std::to_string(t.states_) + " positions; kept up to " + std::to_string(t.search_->maxDepth()) +
               " moves from the end";
  return t;
}

bool HintTable::inRoom(const rules::Board& now) const { return grid_ && grid_->stateOf(now).has_value(); }

std::optional<HintTable::Entry> HintTable::lookup(const rules::Board& now) const {
  if (!ready()) return std::nullopt;
  return partialLookup(now);
}

SolveResult HintTable::forwardProof(const rules::Board& now, std::size_t maxBytes, engine::StopToken stop) const {
  SolveLimits limits;
  limits.maxBytes = maxBytes;
  limits.stop = std::move(stop);
  const auto s = search_ ? grid_->stateOf(now) : std::nullopt;
  if (!s || now.solved()) return Solver::solve(now, limits);
  return Solver::solveTowards(*grid_, *s, *search_, limits);
}

std::optional<HintTable::Entry> HintTable::partialLookup(const rules::Board& now) const {
  if (!search_) return std::nullopt;
  const auto s = grid_->stateOf(now);
  if (!s) return std::nullopt;
  const int d = search_->depth(*s);
  if (d < 0) return std::nullopt;
  Entry e;
  e.movesLeft = d;
  if (const auto step = search_->next(*s)) e.next = step->step;
  return e;
}

}  // namespace quillon::search
