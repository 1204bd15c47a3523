/** @file The hint's answer and undos in slices: look-ups at once, forward searches a slice at a time. */
#include "game/search/HintAsk.hpp"

#include <utility>
#include <variant>

namespace quillon::search {

HintAsk::HintAsk(Hint hint, rules::Board now, std::vector<rules::Step> history, bool undos)
    : hint_(std::move(hint)), board_(std::move(now)), history_(std::move(history)), wantUndos_(undos) {}

HintAsk::HintAsk(std::shared_ptr<HintTableBuild> building, Hint hint, rules::Board now,
                 std::vector<rules::Step> history, bool undos)
    : HintAsk(std::move(hint), std::move(now), std::move(history), undos) {
  building_ = std::move(building);
}

std::optional<HintAnswer> HintAsk::begin(engine::StopToken stop) {
  if (auto a = hint_.lookup(board_)) return a;
  if (auto a = hint_.provedLost(board_, stop)) return a;
  SolveLimits limits;
  limits.maxBytes = hint_.searchBytes();
  limits.stop = std::move(stop);
  if (const HintTable* table = hint_.table()) search_ = table->forwardSearch(board_, limits);
  if (search_) return std::nullopt;
  auto built = Solver::prepare(board_, limits);
  if (auto* early = std::get_if<SolveResult>(&built)) return Hint::answerOf(*early);
  grid_ = std::make_unique<SearchGrid>(std::get<SearchGrid>(std::move(built)));
  search_ = std::make_unique<ForwardSearch>(*grid_, limits, grid_->start());
  return std::nullopt;
}

void HintAsk::settle(const HintAnswer& a) {
  search_.reset();
  grid_.reset();
  if (undone_ == 0) {
    answer_ = a;
    if (!wantUndos_ || a.verdict != HintAnswer::Verdict::Unsolvable) {
      done_ = true;
      return;
    }
  } else if (a.verdict == HintAnswer::Verdict::Solvable) {
    undos_ = static_cast<int>(undone_);
    done_ = true;
    return;
  }
  if (a.verdict == HintAnswer::Verdict::Unknown || undone_ == history_.size()) {
    done_ = true;  // no solvable position known before this one
    return;
  }
  board_.undo(history_[history_.size() - 1 - undone_]);
  ++undone_;
}

bool HintAsk::advance(std::size_t states, engine::StopToken stop) {
  if (building_ && !done_ && !pause_) {
    // Taken here, not at construction, so that the wait for the positions being expanded
    // falls on the thread that answers.
    pause_.emplace(building_);
    hint_.useTable(building_->table());
  }
  while (!done_) {
    if (!search_) {
      if (auto a = begin(stop)) {
        settle(*a);
        continue;
      }
    }
    const std::uint64_t before = search_->result().expanded;
    const bool over = search_->runSlice(states);
    const std::uint64_t used = search_->result().expanded - before;
    states -= std::min<std::uint64_t>(used, states);
    if (!over) return false;
    settle(Hint::answerOf(search_->result()));
    if (states == 0 && !done_) return false;
  }
  pause_.reset();
  return true;
}

}  // namespace quillon::search
