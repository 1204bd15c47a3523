/** @file The move-optimal forward search as an object that keeps its queue and table between calls. */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/search/BackwardLayers.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"
#include "game/search/StateTable.hpp"

namespace quillon::search {

/// The A* over push states that `Solver` describes, in a form that can run a bounded amount
/// at a time: a caller without a thread to spare (the browser build) gives it a slice of
/// states each frame and keeps the object between frames. Every caller runs the same loop,
/// the one-call solver too, and the slices only say where it pauses: the stop, memory and
/// state limits are checked on the same states whatever the slices, so the answer is the one
/// a single call gives.
class ForwardSearch {
 public:
  /// A search from `start` (a state of `grid`, which must outlive the search); with a
  /// `perimeter`, towards its finished layers (see Solver::solveTowards), which must then
  /// outlive the search too and not grow while it runs. `checks`, when given, are the room's
  /// tables of lost pushes built for `grid`'s numbering, so that they are not built again.
  ForwardSearch(const SearchGrid& grid, const SolveLimits& limits, State start,
                const BackwardLayers* perimeter = nullptr, std::shared_ptr<const Solver::PushChecks> checks = nullptr);

  /// Expands at most `states` more states. Returns whether the search is over; result()
  /// then holds its answer. A call after that does nothing.
  bool runSlice(std::uint64_t states);
  [[nodiscard]] bool finished() const noexcept { return over_; }
  /// The answer once finished(); before that, the counts so far.
  [[nodiscard]] const SolveResult& result() const noexcept { return result_; }
  /// States, nodes and queue together.
  [[nodiscard]] std::size_t bytes() const noexcept;

 private:
  struct Node {
    std::uint64_t boxes;
    std::uint32_t parent;
    std::uint16_t g;
    std::uint8_t player;
  };
  struct Entry {
    std::uint32_t node;
    std::uint16_t g;
  };
  // The bound of a push state: with a perimeter, its exact distance when the perimeter holds
  // it, else at least one more than the perimeter's depth (every state that near is in it).
  [[nodiscard]] int bound(State s) noexcept;
  // The cheapest assignment of targets to boxes in push distances (SearchGrid::lowerBound).
  [[nodiscard]] int assignment(std::uint64_t boxes) noexcept;
  [[nodiscard]] std::string path(std::uint32_t node) const;
  // The checks of the start; false when they already answer.
  bool begin();
  bool finish(SolveResult::Status status, std::string message);
  bool solved(std::uint32_t node, int rest);

  const SearchGrid& grid_;
  SolveLimits limits_;
  StateTable table_;
  State start_;
  const BackwardLayers* perimeter_;
  std::shared_ptr<const Solver::PushChecks> checks_;
  std::vector<Node> nodes_;
  std::vector<std::vector<Entry>> buckets_;
  std::size_t f_ = 0;       // the lowest bucket that may hold an entry
  std::size_t queued_ = 0;  // entries in the buckets
  bool begun_ = false;
  bool over_ = false;
  SolveResult result_;
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist_{};
  struct Bound {
    std::uint64_t boxes = 0;
    std::uint32_t h = 0xFFFFFFFFu;  // not worked out yet
  };
  std::vector<Bound> bounds_;  // a power of two of them, a 64th of the budget at most
  int boundShift_ = 0;
};

}  // namespace quillon::search
