/** @file The solver's modes and stages, and the one place where the forward search drops a push. */
#include "game/search/Solver.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "game/search/AutoSolve.hpp"
#include "game/search/BackwardSearch.hpp"
#include "game/search/BoxSetSearch.hpp"
#include "game/search/ForwardSearch.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search {

namespace {

// The whole forward search in one call: its slices without a bound.
SolveResult runForward(const SearchGrid& grid, const SolveLimits& limits, State start,
                       const BackwardLayers* perimeter = nullptr) {
  ForwardSearch search(grid, limits, start, perimeter);
  (void)search.runSlice(std::numeric_limits<std::uint64_t>::max());
  return search.result();
}

SolveResult stopped(SolveResult r) {
  r.status = SolveResult::Status::Stopped;
  r.message = "stopped before a proof (" + std::to_string(r.expanded) + " states searched)";
  r.solution.clear();
  return r;
}

}  // namespace

std::variant<SearchGrid, SolveResult> Solver::prepare(const rules::Board& board, const SolveLimits& limits) {
  auto built = SearchGrid::build(board);
  if (auto* err = std::get_if<std::string>(&built)) {
    SolveResult r;
    r.status = SolveResult::Status::BadLevel;
    r.message = *err;
    return r;
  }
  if (board.targetCount() > board.boxCount()) {
    SolveResult r;
    r.status = SolveResult::Status::Unsolvable;
    r.message = "unsolvable: more targets than boxes";
    return r;
  }
  if (limits.stop.stop_requested()) return stopped(SolveResult{});
  return std::get<SearchGrid>(std::move(built));
}

SolveResult Solver::solve(const rules::Board& board, const SolveLimits& limits) {
  if (limits.mode == SolveMode::Auto) {
    AutoSolve proof(board, limits);
    (void)proof.advance(std::numeric_limits<std::uint64_t>::max());
    return proof.result();
  }
  auto built = prepare(board, limits);
  if (auto* early = std::get_if<SolveResult>(&built)) return *early;
  const auto& grid = std::get<SearchGrid>(built);
  // The backward search needs as many boxes as targets and a start that is not solved.
  const bool backwardFits = grid.boxCount() == grid.targetCount() && !board.solved();
  if (limits.mode == SolveMode::Forward || !backwardFits) return runForward(grid, limits, grid.start());
  const auto search = backwardSearch(grid, limits.maxBytes);
  const BackwardLayers& back = *search;
  const bool found = search->runUntil(grid.start(), limits.stop);
  if (auto r = backwardAnswer(back, found, grid)) return *r;
  SolveResult r;
  r.provedBy = SolveMode::Backward;
  r.expanded = back.states();
  r.peakBytes = back.bytes();
  r.status = SolveResult::Status::OutOfMemory;
  r.message = "memory bound of " + std::to_string(limits.maxBytes >> 20) + " MiB reached after " +
              std::to_string(back.states()) + " states; no proof";
  return r;
}

std::unique_ptr<BackwardLayers> Solver::backwardSearch(const SearchGrid& grid, std::size_t byteBudget) {
  if (BoxSetSearch::fits(grid)) return std::make_unique<BoxSetSearch>(grid, byteBudget);
  return std::make_unique<BackwardSearch>(grid, byteBudget);
}

std::optional<SolveResult> Solver::backwardAnswer(const BackwardLayers& back, bool found, const SearchGrid& grid) {
  SolveResult r;
  r.provedBy = SolveMode::Backward;
  r.expanded = back.states();
  r.peakBytes = back.bytes();
  if (back.cancelled()) return stopped(r);
  if (found) {
    r.status = SolveResult::Status::Solved;
    r.solution = back.solution(grid.start());
    r.moves = static_cast<int>(r.solution.size());
    r.pushes = static_cast<int>(
        std::count_if(r.solution.begin(), r.solution.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    r.message = "solved in " + std::to_string(r.moves) + " moves, proved shortest";
    return r;
  }
  if (back.complete()) {
    r.status = SolveResult::Status::Unsolvable;
    r.message = "unsolvable: every position that leads to a solution was searched (" + std::to_string(back.states()) +
                " states)";
    return r;
  }
  return std::nullopt;
}

bool Solver::settled(const SolveResult& r) noexcept {
  return r.status != SolveResult::Status::NodeLimit && r.status != SolveResult::Status::OutOfMemory;
}

SolveResult Solver::solveTowards(const SearchGrid& grid, State start, const BackwardLayers& perimeter,
                                 const SolveLimits& limits) {
  return runForward(grid, limits, start, &perimeter);
}

bool Solver::dropsPush(const SearchGrid& grid, const PushChecks& checks, int box, int dest,
                       std::uint64_t boxesBefore) noexcept {
  // A spare box may rest anywhere, so dead cells and freezes count only with as many boxes as
  // targets (the pair table is empty otherwise). A figure-only cell of a roomy room is dead,
  // and no box set holds it: it is checked before the boxes after the push are formed.
  const bool equal = grid.boxCount() == grid.targetCount();
  if (equal && grid.isDead(dest)) return true;
  const std::uint64_t boxesAfter = (boxesBefore & ~bit(box)) | bit(dest);
  if (equal && !(grid.targets() & bit(dest)) && grid.frozen(dest, boxesAfter)) return true;
  return checks.pairs.lostWith(dest, boxesAfter, box) || checks.triples.lostWith(dest, boxesAfter, box);
}

const char* modeName(SolveMode mode) noexcept {
  switch (mode) {
    case SolveMode::Forward:
      return "forward";
    case SolveMode::Backward:
      return "backward";
    case SolveMode::Auto:
      return "auto";
  }
  return "forward";
}

}  // namespace quillon::search
