/** @file The hint table's build: the room checked once, then the backward search run in slices to its end. */
#include "game/search/HintTableBuild.hpp"

#include <string>
#include <utility>
#include <variant>

namespace quillon::search {

HintTableBuild::HintTableBuild(const rules::Board& level, std::size_t maxBytes) : maxBytes_(maxBytes) {
  HintTable& t = table_;
  done_ = true;
  auto built = SearchGrid::build(level);
  if (auto* err = std::get_if<std::string>(&built)) {
    t.message_ = "no hint table: " + *err;
    return;
  }
  t.grid_ = std::make_unique<SearchGrid>(std::get<SearchGrid>(std::move(built)));
  if (t.grid_->boxCount() != t.grid_->targetCount()) {
    // Solved positions then leave spare boxes anywhere; the table counts only full rooms.
    t.grid_.reset();
    t.message_ = "no hint table: the level has more boxes than targets";
    return;
  }
  t.search_ = std::make_unique<BackwardSearch>(*t.grid_, maxBytes);
  done_ = false;
}

std::size_t HintTableBuild::states() const noexcept { return table_.search_ ? table_.search_->states() : 0; }

bool HintTableBuild::advance(std::size_t nodes, engine::StopToken stop) {
  if (done_) return true;
  if (!table_.search_->runSlice(nodes, std::move(stop))) return false;
  finish();
  return true;
}

void HintTableBuild::finish() {
  done_ = true;
  HintTable& t = table_;
  t.states_ = t.search_->states();
  t.bytes_ = t.search_->bytes();
  if (t.search_->complete()) {
    t.status_ = HintTable::Status::Ready;
    t.message_ = "hint table of " + std::to_string(t.states_) + " positions, " + std::to_string(t.bytes_ >> 20) +
                 " MiB, deepest " + std::to_string(t.search_->maxDepth()) + " moves";
    return;
  }
  if (t.search_->cancelled()) {
    t.status_ = HintTable::Status::Cancelled;
    t.message_ = "hint table cancelled";
    t.search_.reset();
    t.bytes_ = 0;
    return;
  }
  t.status_ = HintTable::Status::OverBudget;
  t.message_ = "hint table gave up: more than " + std::to_string(maxBytes_ >> 20) + " MiB after " +
               std::to_string(t.states_) + " positions; kept up to " + std::to_string(t.search_->maxDepth()) +
               " moves from the end";
}

HintTable HintTableBuild::take() { return std::move(table_); }

}  // namespace quillon::search
