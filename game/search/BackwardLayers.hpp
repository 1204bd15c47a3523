/** @file What the solver reads of a breadth-first search backwards from the solved positions: exact depths up to its
 * finished layers, and the steps of a shortest solution from them. */
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/StopToken.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/State.hpp"

namespace quillon::search {

/// A breadth-first search over positions in moves, backwards from every solved position of a
/// room: every layer it finished holds the exact fewest-moves distance of each of its
/// positions. Two searches give it: BackwardSearch, one table entry a position, for any room;
/// BoxSetSearch, one record a box set, for a room of at most 64 floor cells. The solver's
/// backward mode and auto mode take either, and the forward search meets either's layers.
class BackwardLayers {
 public:
  explicit BackwardLayers(const SearchGrid& grid) : grid_(grid) {}
  BackwardLayers(const BackwardLayers&) = delete;
  BackwardLayers& operator=(const BackwardLayers&) = delete;
  virtual ~BackwardLayers() = default;

  /// Searches at most `nodes` more positions and keeps its place between calls; the stop and
  /// budget checks fall on the same positions whatever the slices. Returns whether the search
  /// is over (complete, over its budget or stopped); a call after that does nothing.
  virtual bool runSlice(std::size_t nodes, engine::StopToken stop) = 0;
  /// Runs until `wanted` is reached (its depth is then exact; deeper layers are not searched),
  /// a stop is requested or the budget is passed. Returns whether `wanted` was reached.
  virtual bool runUntil(State wanted, engine::StopToken stop) = 0;

  /// Exact distance of a state, or -1 when the search did not reach it (unsolvable, or
  /// deeper than a stopped search went).
  [[nodiscard]] virtual int depth(State s) const noexcept = 0;
  /// Deepest finished layer.
  [[nodiscard]] int maxDepth() const noexcept { return maxDepth_; }
  /// Every position that leads to a solution was searched. Layers finished before a stop are
  /// still exact (breadth-first order), so this only says whether deeper positions may exist.
  [[nodiscard]] bool complete() const noexcept { return complete_; }
  /// A stop request ended the search (complete() is then false).
  [[nodiscard]] bool cancelled() const noexcept { return cancelled_; }
  /// Positions per depth (index = depth) over the finished layers.
  [[nodiscard]] const std::vector<std::size_t>& layerSizes() const noexcept { return layerSizes_; }
  /// Positions reached.
  [[nodiscard]] virtual std::size_t states() const noexcept = 0;
  /// Bytes of what the search keeps once it is over (its frontiers not counted).
  [[nodiscard]] virtual std::size_t bytes() const noexcept = 0;
  /// Bytes the frontiers of a search under way hold (none once it is over).
  [[nodiscard]] virtual std::size_t frontierBytes() const noexcept = 0;

  /// One step of a shortest solution: the step, the state after it, and where the pushed box
  /// went (-1 for a walk).
  struct Next {
    rules::Step step;
    State state;
    int boxNowAt = -1;
  };
  /// The first step of the shortest solution solution() would give from s, preferring to push
  /// `lastBox` again (-1: none); nothing when s is solved or not reached.
  [[nodiscard]] std::optional<Next> next(State s, int lastBox = -1) const;
  /// A shortest solution from a state the search reached, as solution letters. Among equal
  /// moves it keeps pushing the box it pushed last, then prefers walks, so the solution does
  /// not switch boxes more than it must locally.
  [[nodiscard]] std::string solution(State start) const;

 protected:
  const SearchGrid& grid_;
  // Where the search stands, kept by the searches.
  bool complete_ = false;
  bool cancelled_ = false;
  bool found_ = false;  // runUntil() reached its wanted position
  int maxDepth_ = 0;
  std::vector<std::size_t> layerSizes_;
};

}  // namespace quillon::search
