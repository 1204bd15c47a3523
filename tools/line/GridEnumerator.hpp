/** @file GridEnumerator.hpp The 4 x 4 enumerating generator over three colours, resumable between frames. */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {

/// Enumerates the 4 x 4 grids over "A", "a", "B", "b", "C", "c" depth first, cell by cell in
/// index order, pruning prefixes with fixed tests, and reports every complete grid that has
/// exactly two end points per colour and passes the solved-grid check.
///
/// The search is an explicit stack so that it can stop after any number of options tried
/// and go on later from the same place: a frame-driven caller runs it by a work budget.
///
/// Besides the generator's own prefix tests, prefixes of nine cells and more are cut when no
/// completion can pass the final check: a path cell needs two neighbours of its colour for
/// the tracer to pass through it, an end point one, and the cells left must still be able
/// to hold the missing end points. Those cuts only drop subtrees without an accepted grid
/// and come after the last "Place" diagnostic (cell 9), so the output is that of the plain
/// search, in the same order, with a small fraction of the work.
class GridEnumerator {
 public:
  static constexpr int kDimension = 4;
  static constexpr int kCells = kDimension * kDimension;
  static constexpr std::string_view kColors = "AaBbCc";

  GridEnumerator() = default;
  /// Enumerate only the grids that begin with `prefix` (letters of kColors, at most 15):
  /// the same grids, in the same order, as the whole search yields in that subtree.
  explicit GridEnumerator(std::string_view prefix);

  /// "Place k:" diagnostics: called for every option tried on cells 1 to 9 (k = 1..9).
  std::function<void(int k, int option)> onPlace;
  /// An accepted grid, numbered from 1. Returning false (a failed write) ends the search.
  std::function<bool(int number, std::string_view grid)> onAccepted;

  /// Run until `options` options have been tried (on any cell), or the search ends.
  /// Returns true while more remains.
  bool run(std::uint64_t options);
  /// Run to the end.
  void runAll() {
    while (run(UINT64_MAX)) {
    }
  }

  [[nodiscard]] bool finished() const noexcept { return finished_; }
  [[nodiscard]] int levelnumber() const noexcept { return levelnumber_; }
  [[nodiscard]] std::uint64_t optionsTried() const noexcept { return tried_; }

  // The prefix tests, each on a prefix text, exactly as the generator applies them; the
  // search above computes the same answers incrementally.
  [[nodiscard]] static bool CheckEndPointNumbers(std::string_view level, int dimension);
  [[nodiscard]] static bool CheckEndPointNumbersEquareTwo(std::string_view level);
  [[nodiscard]] static bool CheckEndPointNumbersLessThanNumber(std::string_view level, int Number);
  [[nodiscard]] static bool CheckIsLock(int currentPosition, std::string_view level, int dimension);

 private:
  /// Tests the prefix of length k whose last cell was just set; updates the end-point state.
  bool acceptPrefix(int k);
  /// The extra cuts described above, for a prefix of k >= 9 cells.
  [[nodiscard]] bool completable(int k) const;
  /// Whether cell q, all of whose neighbours are filled, has the partners the tracer needs.
  [[nodiscard]] bool partnered(int q) const;
  void pushCell(int cell);

  std::array<char, kCells> grid_{};
  std::array<int, kCells> option_{};  ///< option index per cell, -1 before the first
  int depth_ = 0;                     ///< the cell whose option is being advanced
  int base_ = 0;                      ///< cells fixed by the prefix
  bool started_ = false;
  bool finished_ = false;
  int levelnumber_ = 0;
  std::uint64_t tried_ = 0;

  // Incremental end-point state of the current prefix, one entry per cell for undo.
  struct EndState {
    std::array<int, 3> count{};
    std::array<int, 3> first{};
    int total = 0;
    bool bad = false;
  };
  std::array<EndState, kCells + 1> ends_{};
  SolvedGridCheck check_;
};

}  // namespace quillon::line
