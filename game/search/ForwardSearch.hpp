/** @file The move-optimal forward search as an object that keeps its queue and table between calls. */
#pragma once

#include <algorithm>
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
  /// `perimeter`, towards the layers it has finished now (see Solver::solveTowards), which
  /// must then outlive the search too; it may go on growing between slices (never during
  /// one), since the search reads only the depths it had when the search began, which stay
  /// as they are. `checks`, when given, are the room's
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
  /// Lowers the memory bound from now on (a search past it ends as out of memory).
  void limitBytes(std::size_t most) noexcept { limits_.maxBytes = std::min(limits_.maxBytes, most); }

 private:
  // A node in 12 bytes: the box set in two halves, so that it needs only 4-byte alignment,
  // and the parent (a table value, under 2^24) with the figure cell in its low byte.
  class Node {
   public:
    Node(std::uint64_t boxes, std::uint32_t parent, std::uint8_t player) noexcept
        : lo_(static_cast<std::uint32_t>(boxes)),
          hi_(static_cast<std::uint32_t>(boxes >> 32)),
          link_(parent << 8 | player) {}
    [[nodiscard]] std::uint64_t boxes() const noexcept { return std::uint64_t{hi_} << 32 | lo_; }
    [[nodiscard]] std::uint32_t parent() const noexcept { return link_ >> 8; }
    [[nodiscard]] std::uint8_t player() const noexcept { return static_cast<std::uint8_t>(link_); }
    [[nodiscard]] State state() const noexcept { return {boxes(), player()}; }
    void setParent(std::uint32_t parent) noexcept { link_ = parent << 8 | (link_ & 255); }

   private:
    std::uint32_t lo_, hi_, link_;
  };
  struct Entry {
    std::uint32_t node;
    std::uint16_t g;
  };
  // The bound of a push state: with a perimeter, its exact distance when the perimeter holds
  // it, else at least one more than the perimeter's depth (every state that near is in it).
  // `pushes`: the assignment bound of its boxes.
  [[nodiscard]] int bound(State s, int pushes) const noexcept;
  // The assignment bound of the boxes after the push of the box on `from` to `to`, from the
  // expanded state's nearest boxes, worked out once for all its pushes.
  [[nodiscard]] int assignmentAfter(std::uint64_t boxes, int from, int to) noexcept;
  // The cheapest assignment of targets to boxes in push distances (SearchGrid::lowerBound).
  [[nodiscard]] int assignment(std::uint64_t boxes) noexcept;
  [[nodiscard]] std::size_t boundSlot(std::uint64_t boxes) const noexcept {
    return static_cast<std::size_t>((boxes * 0x9E3779B97F4A7C15ull) >> boundShift_);
  }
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
  int perimeterDepth_ = -1;  // the perimeter's finished depth when the search began
  // The perimeter's exact depth of s, or -1 past the layer after perimeterDepth_.
  [[nodiscard]] int perimeterDepth(State s) const noexcept;
  std::shared_ptr<const Solver::PushChecks> checks_;
  std::vector<Node> nodes_;
  // Each node's cost so far, apart from the nodes: most pushes lead to a state met before,
  // whose cost is then compared, and a dense array of them misses the cache far less often
  // than the nodes would.
  std::vector<std::uint16_t> g_;
  std::vector<std::vector<Entry>> buckets_;
  std::size_t f_ = 0;       // the lowest bucket that may hold an entry
  std::size_t queued_ = 0;  // entries in the buckets
  bool begun_ = false;
  bool over_ = false;
  SolveResult result_;
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist_{};
  SearchGrid::NearestBoxes near_{};
  bool nearReady_ = false;  // near_ holds the expanded state's nearest boxes
  struct Bound {
    std::uint64_t boxes = 0;
    std::uint32_t h = 0xFFFFFFFFu;  // not worked out yet
  };
  std::vector<Bound> bounds_;  // a power of two of them, a 64th of the budget at most
  int boundShift_ = 0;
};

}  // namespace quillon::search
