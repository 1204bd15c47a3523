/** @file Which two boxes alone in a room, with the figure on a given cell, can still reach two targets. */
#pragma once

#include <cstdint>
#include <vector>

#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// Every position of two boxes and the figure from which the two boxes, alone in the room, can
/// be brought onto two targets: a breadth-first search backwards (walks and pulls) from every
/// such end. When a level has as many boxes as targets, every box of a solved board stands on
/// a target, and taking boxes away only frees the figure's way, so a position holding a pair
/// that this table calls lost (with the figure where it stands) cannot be solved. That catches
/// two boxes that block each other against a wall, and many boxes walled in with the figure on
/// the wrong side, without searching the whole position.
class PairTable {
 public:
  /// Empty (every pair passes) unless the room has as many boxes as targets, at least two.
  explicit PairTable(const SearchGrid& grid);

  [[nodiscard]] bool active() const noexcept { return !partners_.empty(); }
  /// Whether boxes on cells a and b (a != b) with the figure on cell p can reach two targets.
  [[nodiscard]] bool solvable(int a, int b, int p) const noexcept {
    if (partners_.empty()) return true;
    return (partners_[index(a, p)] >> b) & 1u;
  }
  /// Whether some pair with the box on `cell` is lost, the figure on `player`.
  [[nodiscard]] bool lostWith(int cell, std::uint64_t boxes, int player) const noexcept {
    // One word answers for every other box at once: the forward search asks this of each push.
    return !partners_.empty() && (boxes & ~bit(cell) & ~partners_[index(cell, player)]) != 0;
  }
  /// Whether some pair of these boxes is lost, the figure on `player`.
  [[nodiscard]] bool lost(std::uint64_t boxes, int player) const noexcept;

 private:
  [[nodiscard]] static std::size_t index(int a, int p) noexcept {
    return static_cast<std::size_t>(a) * kFigureCells + static_cast<std::size_t>(p);
  }
  // Room for every figure cell (a byte): a power of two keeps the index a shift.
  static constexpr std::size_t kFigureCells = 256;
  // For a box cell a and a figure cell p, the box cells b (bit b) such that boxes on a and b
  // can reach two targets: each pair is kept under both of its cells.
  std::vector<std::uint64_t> partners_;
};

}  // namespace quillon::search
