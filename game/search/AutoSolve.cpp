/** @file The auto mode's stages in slices: a short forward run, the meeting searches, the growing backward search. */
#include "game/search/AutoSolve.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace quillon::search {

namespace {
constexpr std::uint64_t kChunk = std::uint64_t{1} << 16;  // backward positions between checks
}

AutoSolve::AutoSolve(const rules::Board& board, const SolveLimits& limits) : limits_(limits) {
  auto built = Solver::prepare(board, limits);
  if (auto* early = std::get_if<SolveResult>(&built)) {
    finish(*early);
    return;
  }
  grid_ = std::make_unique<SearchGrid>(std::get<SearchGrid>(std::move(built)));
  if (grid_->boxCount() != grid_->targetCount() || board.solved()) {
    stage_ = Stage::Plain;
    forward_ = std::make_unique<ForwardSearch>(*grid_, limits_, grid_->start());
    return;
  }
  // A short forward run settles the roomy levels with short solutions at once.
  SolveLimits probe = limits_;
  probe.maxExpanded = capped(limits_.autoForwardExpanded);
  stage_ = Stage::Probe;
  forward_ = std::make_unique<ForwardSearch>(*grid_, probe, grid_->start());
}

std::uint64_t AutoSolve::capped(std::uint64_t most) const noexcept {
  return limits_.maxExpanded ? std::min(limits_.maxExpanded, most) : most;
}

void AutoSolve::finish(SolveResult r) {
  result_ = std::move(r);
  stage_ = Stage::Done;
  forward_.reset();
  near_.reset();
  back_.reset();
}

bool AutoSolve::forward(std::uint64_t& states) {
  const std::uint64_t before = forward_->result().expanded;
  const bool over = forward_->runSlice(states);
  states -= std::min(states, forward_->result().expanded - before);
  return over;
}

bool AutoSolve::backward(BackwardSearch& back, std::uint64_t chunk, std::uint64_t& states, bool& over) {
  if (chunkLeft_ == 0) chunkLeft_ = chunk;
  const std::uint64_t run = std::min(chunkLeft_, states);
  over = back.runSlice(run, limits_.stop);
  // A slice that is not the search's last expands all it was given.
  states -= run;
  chunkLeft_ -= run;
  if (over) chunkLeft_ = 0;
  return over || chunkLeft_ == 0;
}

bool AutoSolve::advance(std::uint64_t states) {
  while (stage_ != Stage::Done) {
    if (stage_ == Stage::Near || stage_ == Stage::Grow) {
      if (states == 0) return false;
      BackwardSearch& back = stage_ == Stage::Near ? *near_ : *back_;
      const std::uint64_t chunk = stage_ == Stage::Near ? kChunk : std::clamp<std::uint64_t>(next_ / 16, 1, kChunk);
      bool over = false;
      if (!backward(back, chunk, states, over)) continue;
      const bool found = back.depth(grid_->start()) >= 0;
      if (found || over) {
        if (auto r = Solver::backwardAnswer(back, found, *grid_)) {
          finish(std::move(*r));
          continue;
        }
        // Over its budget short of the start: its finished layers become the forward goal.
        SolveLimits towards = limits_;
        towards.maxBytes = stage_ == Stage::Near ? limits_.maxBytes / 4 : limits_.maxBytes / 2;
        if (stage_ == Stage::Near) towards.maxExpanded = capped(limits_.autoMeetExpanded);
        stage_ = stage_ == Stage::Near ? Stage::Meet : Stage::Final;
        extraBytes_ = back.bytes();
        forward_ = std::make_unique<ForwardSearch>(*grid_, towards, grid_->start(), &back);
        continue;
      }
      if (stage_ == Stage::Grow && back.states() >= next_) {
        // Each time the growing backward search's states double, a short forward search
        // towards its finished layers tries to meet it.
        next_ *= 2;
        SolveLimits meet = limits_;
        meet.maxBytes = limits_.maxBytes / 4;
        meet.maxExpanded = capped(back.states() / limits_.autoGrowthShare);
        stage_ = Stage::Try;
        extraBytes_ = back.bytes();
        forward_ = std::make_unique<ForwardSearch>(*grid_, meet, grid_->start(), &back);
      }
      continue;
    }
    if (!forward(states)) return false;
    SolveResult r = forward_->result();
    r.peakBytes += extraBytes_;
    forward_.reset();
    if (stage_ == Stage::Plain || stage_ == Stage::Final || Solver::settled(r)) {
      finish(std::move(r));
      continue;
    }
    if (stage_ == Stage::Probe) {
      // Then the two searches meet: a small backward search, and a short forward search
      // towards its finished layers.
      stage_ = Stage::Near;
      near_ = std::make_unique<BackwardSearch>(*grid_, std::min(limits_.maxBytes / 64, std::size_t{8} << 20));
    } else if (stage_ == Stage::Meet) {
      // Then the backward search grows in half the budget.
      near_.reset();
      stage_ = Stage::Grow;
      next_ = std::max<std::uint64_t>(limits_.autoGrowthFrom, 1);
      back_ = std::make_unique<BackwardSearch>(*grid_, limits_.maxBytes / 2);
    } else {
      stage_ = Stage::Grow;
    }
  }
  return true;
}

}  // namespace quillon::search
