/** @file LinkSolver.hpp Solves line-puzzle grids (end points only) and tells whether the solution is unique. */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::line {

/// Counts the ways to join every pair of end points with lines through neighbouring cells
/// so that every cell is used, stopping at a limit (2 is enough to prove uniqueness).
///
/// The search decides, cell by cell in index order, whether the cell joins its right and
/// its lower neighbour; each cell's number of joins is fixed (1 for an end point, 2 for any
/// other cell), so at most two choices are open per cell. Partial lines are tracked by their
/// two ends, which rules out loops at once and stops two colours from meeting.
class LinkSolver {
 public:
  /// `puzzle`: a D x D grid text of "#" and end points "A".."P", two per colour.
  explicit LinkSolver(std::string_view puzzle);

  /// Number of solutions, counted up to `limit`; 0 for a malformed puzzle.
  int count(int limit = 2);
  /// The first solution found by the last `count`, as a solved grid text (empty if none).
  [[nodiscard]] const std::string& solution() const noexcept { return solution_; }
  [[nodiscard]] std::uint64_t nodes() const noexcept { return nodes_; }

 private:
  bool join(int u, int v);
  void undoTo(std::size_t mark);
  void search(int cell);
  void record();

  std::string puzzle_;
  int d_ = 0;
  int n_ = 0;
  bool valid_ = false;
  std::vector<int> required_;
  std::vector<int> mate_;
  std::vector<int> colour_;
  std::vector<char> right_;
  std::vector<char> down_;
  struct Trail {
    int cell, mate, colour;
  };
  std::vector<Trail> trail_;
  int found_ = 0;
  int limit_ = 2;
  std::uint64_t nodes_ = 0;
  std::string solution_;
};

}  // namespace quillon::line
