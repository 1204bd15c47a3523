/** @file Building the hint table with a byte ceiling and a stop token, and looking positions up in it. */
#include "game/search/HintTable.hpp"

#include <utility>

#include "game/search/HintTableBuild.hpp"

namespace quillon::search {

HintTable HintTable::build(const rules::Board& level, std::size_t maxBytes, engine::StopToken stop) {
  HintTableBuild b(level, maxBytes);
  (void)b.advance(HintTableBuild::kWhole, std::move(stop));
  // The grid and the search sit behind unique_ptrs, so moving the table out leaves the search's
  // reference to its grid valid.
  return b.take();
}

bool HintTable::inRoom(const rules::Board& now) const { return grid_ && grid_->stateOf(now).has_value(); }

std::optional<HintTable::Entry> HintTable::lookup(const rules::Board& now) const {
  // An unfinished table may lack positions that can be solved, so it gives no entry here, even for
  // one it holds.
  if (!ready()) return std::nullopt;
  return partialLookup(now);
}

SolveResult HintTable::forwardProof(const rules::Board& now, std::size_t maxBytes, engine::StopToken stop) const {
  SolveLimits limits;
  limits.maxBytes = maxBytes;
  limits.stop = std::move(stop);
  // A search implies a grid, so testing search_ first guards the grid_ dereference; a cancelled
  // build keeps its grid but drops its search.
  const auto s = search_ ? grid_->stateOf(now) : std::nullopt;
  if (!s || now.solved()) return Solver::solve(now, limits);
  return Solver::solveTowards(*grid_, *s, *search_, limits);
}

std::unique_ptr<ForwardSearch> HintTable::forwardSearch(const rules::Board& now, const SolveLimits& limits,
                                                        const LostProof* tables) const {
  const auto s = search_ ? grid_->stateOf(now) : std::nullopt;
  if (!s || now.solved()) return nullptr;
  // Push checks made under another numbering would be read for the wrong states, so they are
  // passed on only when both grids number alike.
  const bool fits = tables && tables->hasTables() && tables->sameNumbering(*grid_);
  return std::make_unique<ForwardSearch>(*grid_, limits, *s, search_.get(), fits ? tables->pushChecks() : nullptr);
}

std::optional<HintTable::Entry> HintTable::partialLookup(const rules::Board& now) const {
  if (!search_) return std::nullopt;
  const auto s = grid_->stateOf(now);
  if (!s) return std::nullopt;
  const int d = search_->depth(*s);
  // A negative depth means not held: lost if the table is ready, otherwise possibly just deeper
  // than the finished layers.
  if (d < 0) return std::nullopt;
  Entry e;
  e.movesLeft = d;
  if (const auto step = search_->next(*s)) e.next = step->step;
  return e;
}

}  // namespace quillon::search
