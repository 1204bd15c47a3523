/** @file PipeLineSearch.hpp Enumerates long self-avoiding paths from each start cell of an empty grid. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::line {

/// Depth-first search over the self-avoiding paths from one start cell, neighbours tried in
/// the order right, left, below, above. A path is marked "A" on the start cell, then "B",
/// "C"... in character-code order; it is recorded when formed (before it is extended) once
/// its last character is at least (D - 2)^2 + 67, and is extended no further than D x D - 7
/// cells. At most `cap` paths are recorded per start cell.
///
/// The full search from a start cell visits every such path, which on 6 x 6 takes far
/// longer than anyone waits; once the cap is reached nothing more would be written, so the
/// search stops there and produces the same lines.
class PipeLineSearch {
 public:
  static constexpr int kLineCap = 10000;

  /// `dimension` from 3 to 8 (larger grids would need characters beyond ASCII).
  explicit PipeLineSearch(int dimension, int cap = kLineCap);

  [[nodiscard]] int dimension() const noexcept { return dimension_; }
  /// The start grid: "#" everywhere, "A" at `startCell`.
  [[nodiscard]] std::string startGrid(int startCell) const;
  /// The recorded paths of one start cell, in search order, each D x D characters.
  [[nodiscard]] std::vector<std::string> paths(int startCell) const;
  /// The same, appended to `out` as lines each ended by a line feed; returns the count.
  int appendPaths(int startCell, std::string& out) const;

  /// Nodes the last search visited (for benchmarks).
  [[nodiscard]] std::uint64_t visited() const noexcept { return visited_; }

 private:
  int dimension_;
  int cap_;
  mutable std::uint64_t visited_ = 0;
};

}  // namespace quillon::line
