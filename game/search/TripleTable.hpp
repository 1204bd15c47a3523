/** @file Which three boxes alone in a room, with the figure on a given cell, can still reach three targets. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// Every position of three boxes and the figure from which the three boxes, alone in the room,
/// can be brought onto three targets: a search backwards (walks and pulls) from every such end,
/// as the pair table does for two. Taking boxes away only frees the figure's way, so when a
/// level has as many boxes as targets a position holding a triple this table calls lost (the
/// figure where it stands) cannot be solved. It sees what no pair shows: three boxes that wall
/// a target off between them, or a pocket whose targets can only be filled in an order the
/// boxes around it no longer allow. Built once per level (at most about 16 ms and a third of a
/// MiB on the shipped levels, at most about 45 ms in any room it takes), then each question is
/// a look-up.
class TripleTable {
 public:
  /// A room whose solvable triples pass this many is left without a table (every triple
  /// passes): the shipped levels have at most about 470 000, an open room of 64 floor cells
  /// may have over two million, which would take about 100 ms to find.
  static constexpr std::size_t kMaxStates = std::size_t{1} << 20;

  /// Empty (every triple passes) unless the room has as many boxes as targets, at least three,
  /// at most 64 floor cells and at most kMaxStates solvable triples. A roomy room goes without:
  /// its table would take far longer to build than the pushes it drops save the solver.
  enum class Build {
    Whole,    ///< the table is complete once made
    InSlices  ///< the table is only seeded: grow() completes it, and until then it must not be asked
  };
  explicit TripleTable(const SearchGrid& grid, Build build = Build::Whole);

  /// Searches at most `steps` more positions of `grid` (the room the table was made for);
  /// returns whether the table is complete. A build without threads spreads it over frames.
  bool grow(const SearchGrid& grid, std::size_t steps);

  [[nodiscard]] bool active() const noexcept { return !solvable_.empty(); }
  /// Whether boxes on the distinct cells a, b and c with the figure on cell p can reach three
  /// targets.
  [[nodiscard]] bool solvable(int a, int b, int c, int p) const noexcept {
    if (solvable_.empty()) return true;
    return (solvable_[index(a, b, c)] >> p) & 1u;
  }
  /// The cells of a lost triple of these boxes that holds the box on `cell`, the figure on
  /// `player`; 0 when there is none.
  [[nodiscard]] std::uint64_t lostWith(int cell, std::uint64_t boxes, int player) const noexcept;
  /// The cells of some lost triple of these boxes, the figure on `player`; 0 when there is none.
  [[nodiscard]] std::uint64_t lost(std::uint64_t boxes, int player) const noexcept;

 private:
  // One word per set of three cells (bit p: the figure on p), numbered by the combinatorial
  // number system, so the table holds C(64, 3) words rather than 64^3.
  [[nodiscard]] static std::size_t index(int a, int b, int c) noexcept;
  // Marks a position solvable and keeps it to be searched from, unless it is marked already.
  void add(int a, int b, int c, int p);
  struct Four {
    std::uint8_t a, b, c, p;
  };
  std::vector<std::uint64_t> solvable_;
  std::vector<Four> pending_;  // the positions still to search from while the table grows
  std::size_t added_ = 0;
};

}  // namespace quillon::search
