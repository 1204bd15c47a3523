/** @file Exact move distances of every start of a room, by pulling boxes away from the targets. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/StopToken.hpp"
#include "game/search/BackwardLayers.hpp"
#include "game/search/PackedState.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/StateTable.hpp"

namespace quillon::search {

/// Breadth-first search backwards from every solved position of a room (boxes on all
/// targets, figure on any free floor cell): a backward step is a walk, or a pull (the figure
/// steps back and drags the box it faced). Since every forward step costs one move, the
/// depth of a state is its exact fewest-moves distance to a solution, so one search gives the
/// proven move count of every start the room can have. The generator picks its starts from
/// the deepest layers; the forward solver checks the chosen ones a second, independent way.
class BackwardSearch final : public BackwardLayers {
 public:
  BackwardSearch(const SearchGrid& grid, std::size_t byteBudget);

  /// Runs to exhaustion or until the byte budget stops it. Layers finished before the stop
  /// are still exact (breadth-first order), so complete() only says whether deeper states
  /// may exist.
  void run();
  /// Like run(), but stops as soon as `wanted` is reached (its depth is then exact; deeper
  /// layers are not searched), when `stop` is requested, or when the table and the search
  /// frontiers together would pass the byte budget. Returns whether `wanted` was reached.
  bool runUntil(State wanted, engine::StopToken stop = {}) override;
  /// Like run(), with the frontiers counted in the budget and a stop request honoured: for a
  /// caller that must never exceed its memory ceiling (the hint table on a background thread).
  void runAll(engine::StopToken stop = {});
  /// runAll() in slices: expands at most `nodes` states a call and keeps its place between
  /// calls, for a caller that has no thread to run it on and spreads it over frames. The stop
  /// and budget checks fall on the same states whatever the slices, so the table is the one
  /// runAll() builds. Returns whether the search is over (complete, over its budget or
  /// stopped); a call after that does nothing.
  bool runSlice(std::size_t nodes, engine::StopToken stop = {}) override;
  [[nodiscard]] std::size_t states() const noexcept override { return table_.size(); }
  [[nodiscard]] std::size_t bytes() const noexcept override { return table_.bytes(); }
  [[nodiscard]] std::size_t frontierBytes() const noexcept override {
    return pass_ ? (pass_->frontier.size() + pass_->next.size()) * sizeof(PackedState) : 0;
  }
  /// Exact distance of a state, or -1 when the search did not reach it (unsolvable, or
  /// deeper than a stopped search went).
  [[nodiscard]] int depth(State s) const noexcept override;
  /// Up to `most` states of one finished layer, in a fixed order, spread over the layer.
  [[nodiscard]] std::vector<State> layer(int depth, std::size_t most) const;

 private:
  StateTable table_;
  void search(engine::StopToken stop, std::optional<State> wanted, bool countFrontier);
  // Returns whether the search is over; its place between calls is in pass_.
  bool advance(std::size_t nodes, engine::StopToken stop);
  void seed();

  // Where a search stands between calls: the layer being expanded and the next one.
  struct Pass {
    std::optional<State> wanted;
    bool countFrontier = false;
    // In blocks: a layer grows without moving (or holding twice) what it has, 12 bytes a state.
    std::deque<PackedState> frontier, next;
    // Beside each frontier state, the figure's cell in the state whose walk back added it
    // (SearchGrid::kNone after a pull or for a solved position): the walk there leads to a
    // state the table holds already, so it is not looked up again.
    std::deque<std::uint8_t> frontierFrom, nextFrom;
    bool seeded = false;
    std::size_t sinceCheck = 0;
    bool full = false;
    bool hit = false;
  };
  std::unique_ptr<Pass> pass_;  // null between searches
  bool over_ = false;

  std::size_t budget_ = 0;
};

}  // namespace quillon::search
