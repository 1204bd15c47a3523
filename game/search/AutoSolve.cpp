/** @file The auto mode's stages in slices: a short forward run, the growing backward search and the runs that meet it.
 */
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
  // Every forward search of the stages prunes with the same tables of lost pairs and triples:
  // built once here, not again for each try (a try towards the growing backward search is
  // often a few thousand states, the tables of a large room some milliseconds).
  checks_ = std::make_shared<const Solver::PushChecks>(*grid_);
  if (grid_->boxCount() != grid_->targetCount() || board.solved()) {
    stage_ = Stage::Plain;
    forward_ = std::make_unique<ForwardSearch>(*grid_, limits_, grid_->start(), nullptr, checks_);
    return;
  }
  // A short forward run settles the roomy levels with short solutions at once.
  SolveLimits probe = limits_;
  probe.maxExpanded = capped(limits_.autoForwardExpanded);
  stage_ = Stage::Probe;
  forward_ = std::make_unique<ForwardSearch>(*grid_, probe, grid_->start(), nullptr, checks_);
}

std::uint64_t AutoSolve::capped(std::uint64_t most) const noexcept {
  return limits_.maxExpanded ? std::min(limits_.maxExpanded, most) : most;
}

void AutoSolve::finish(SolveResult r) {
  result_ = std::move(r);
  stage_ = Stage::Done;
  forward_.reset();
  back_.reset();
  checks_.reset();
}

bool AutoSolve::forward(std::uint64_t& states) {
  const std::uint64_t before = forward_->result().expanded;
  const bool over = forward_->runSlice(states);
  states -= std::min(states, forward_->result().expanded - before);
  return over;
}

bool AutoSolve::backward(BackwardLayers& back, std::uint64_t chunk, std::uint64_t& states, bool& over) {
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
    if (stage_ == Stage::Grow) {
      if (states == 0) return false;
      BackwardLayers& back = *back_;
      bool over = false;
      if (!backward(back, std::clamp<std::uint64_t>(next_ / 16, 1, kChunk), states, over)) continue;
      const bool found = back.depth(grid_->start()) >= 0;
      if (found || over) {
        if (auto r = Solver::backwardAnswer(back, found, *grid_)) {
          finish(std::move(*r));
          continue;
        }
        // Over its half of the budget short of the start: its finished layers become the
        // forward search's goal in the other half.
        SolveLimits towards = limits_;
        towards.maxBytes = limits_.maxBytes / 2;
        stage_ = Stage::Final;
        extraBytes_ = back.bytes();
        forward_ = std::make_unique<ForwardSearch>(*grid_, towards, grid_->start(), &back, checks_);
        continue;
      }
      if (back.states() >= next_) {
        // A short forward search towards the finished layers tries to meet them: first when
        // the backward search is small (many cramped levels end there), then each time its
        // states double, capped at a share of them.
        SolveLimits meet = limits_;
        meet.maxBytes = limits_.maxBytes / 4;
        meet.maxExpanded = capped(std::max(limits_.autoMeetExpanded, back.states() / limits_.autoGrowthShare));
        next_ = tries_ == 0 ? std::max(next_ + 1, limits_.autoGrowthFrom) : next_ * 2;
        ++tries_;
        stage_ = Stage::Try;
        extraBytes_ = back.bytes();
        forward_ = std::make_unique<ForwardSearch>(*grid_, meet, grid_->start(), &back, checks_);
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
      // Then the backward search grows in half the budget, with the tries to meet it.
      next_ = std::max<std::uint64_t>(std::min(limits_.autoMeetFrom, limits_.autoGrowthFrom), 1);
      back_ = Solver::backwardSearch(*grid_, limits_.maxBytes / 2);
    }
    stage_ = Stage::Grow;
  }
  return true;
}

}  // namespace quillon::search
