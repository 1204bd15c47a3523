/** @file The solver's modes and stages, and the one place where the forward search drops a push. */
#include "game/search/Solver.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "game/search/BackwardSearch.hpp"
#include "game/search/ForwardSearch.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search {

namespace {

// The whole forward search in one call: its slices without a bound.
SolveResult runForward(const SearchGrid& grid, const SolveLimits& limits, State start,
                       const BackwardSearch* perimeter = nullptr) {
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

// The answer of a backward search that ended: solved when it reached the start, unsolvable
// when it ran out of positions first; nothing when it stopped for memory (the caller decides).
std::optional<SolveResult> backwardAnswer(const BackwardSearch& back, bool found, const SearchGrid& grid) {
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

bool settled(const SolveResult& r) {
  return r.status != SolveResult::Status::NodeLimit && r.status != SolveResult::Status::OutOfMemory;
}

}  // namespace

SolveResult Solver::solve(const rules::Board& board, const SolveLimits& limits) {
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
  const auto& grid = std::get<SearchGrid>(built);
  const bool backwardFits = grid.boxCount() == grid.targetCount() && !board.solved();
  if (limits.mode == SolveMode::Forward || !backwardFits) return runForward(grid, limits, grid.start());
  const bool racing = limits.mode == SolveMode::Auto;
  const auto capped = [&](std::uint64_t most) {
    return limits.maxExpanded ? std::min(limits.maxExpanded, most) : most;
  };
  if (racing) {
    // A short forward run settles the roomy levels with short solutions at once.
    SolveLimits probe = limits;
    probe.maxExpanded = capped(limits.autoForwardExpanded);
    auto quick = runForward(grid, probe, grid.start());
    if (settled(quick)) return quick;
    // Then the two searches meet: a small backward search, and a short forward search
    // towards its finished layers. Most cramped levels end here, long before the backward
    // search alone would reach their start.
    BackwardSearch near(grid, std::min(limits.maxBytes / 64, std::size_t{8} << 20));
    const bool found = near.runUntil(grid.start(), limits.stop);
    if (auto r = backwardAnswer(near, found, grid)) return *r;
    SolveLimits meet = limits;
    meet.maxBytes = limits.maxBytes / 4;
    meet.maxExpanded = capped(limits.autoMeetExpanded);
    auto met = runForward(grid, meet, grid.start(), &near);
    met.peakBytes += near.bytes();
    if (settled(met)) return met;
  }
  // In auto mode the backward search keeps half the budget; when it stops short of the start,
  // its finished layers become the goal of the forward search in the other half.
  const std::size_t share = racing ? limits.maxBytes / 2 : limits.maxBytes;
  BackwardSearch back(grid, share);
  const bool found = back.runUntil(grid.start(), limits.stop);
  if (auto r = backwardAnswer(back, found, grid)) return *r;
  if (racing) {
    SolveLimits rest = limits;
    rest.maxBytes = limits.maxBytes - share;
    auto r2 = runForward(grid, rest, grid.start(), &back);
    r2.peakBytes += back.bytes();
    return r2;
  }
  SolveResult r;
  r.provedBy = SolveMode::Backward;
  r.expanded = back.states();
  r.peakBytes = back.bytes();
  r.status = SolveResult::Status::OutOfMemory;
  r.message = "memory bound of " + std::to_string(limits.maxBytes >> 20) + " MiB reached after " +
              std::to_string(back.states()) + " states; no proof";
  return r;
}

SolveResult Solver::solveTowards(const SearchGrid& grid, State start, const BackwardSearch& perimeter,
                                 const SolveLimits& limits) {
  return runForward(grid, limits, start, &perimeter);
}

bool Solver::dropsPush(const SearchGrid& grid, const PairTable& pairs, int box, int dest,
                       std::uint64_t boxesAfter) noexcept {
  // A spare box may rest anywhere, so dead cells and freezes count only with as many boxes as
  // targets (the pair table is empty otherwise).
  if (grid.boxCount() == grid.targetCount()) {
    if (grid.deadCells() & bit(dest)) return true;
    if (!(grid.targets() & bit(dest)) && grid.frozen(dest, boxesAfter)) return true;
  }
  return pairs.lostWith(dest, boxesAfter, box);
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
