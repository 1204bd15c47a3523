/** @file Numbers every state of a room with a fixed box count densely, so a table can be an array instead of a hash. */
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "game/search/State.hpp"

namespace quillon::search {

/// The states of a room whose `boxes` boxes stand on cells of `live` (the cells from which a
/// box can still reach a target), numbered 0..count()-1: the box set's rank among all such
/// sets (the combinatorial number system over the live cells), times the room's cells, plus
/// the figure's cell. A search whose states all fit (the backward search pulls boxes only
/// onto such cells) can keep a value per number and no key at all.
class StateIndex {
 public:
  /// Nothing when the number of states would not fit in 64 bits, or for more than 256 cells
  /// (a figure cell is a byte).
  [[nodiscard]] static std::optional<StateIndex> of(int cells, int boxes, std::uint64_t live);

  [[nodiscard]] std::uint64_t count() const noexcept { return count_; }
  /// The number of s, or nothing when s is not one of these states (a box off the live
  /// cells, another box count, the figure off the room).
  [[nodiscard]] std::optional<std::uint64_t> number(State s) const noexcept {
    if (s.player >= cells_) return std::nullopt;
    const auto r = rank(s.boxes);
    if (!r) return std::nullopt;
    return *r * static_cast<std::uint64_t>(cells_) + s.player;
  }
  /// The box set's part of the number (number = rank * cells + figure cell), or nothing when
  /// it is not one of these box sets.
  [[nodiscard]] std::optional<std::uint64_t> rank(std::uint64_t boxes) const noexcept {
    if ((boxes & ~live_) || std::popcount(boxes) != boxes_) return std::nullopt;
    std::uint64_t r = 0;
    int i = 1;
    for (std::uint64_t b = boxes; b; b &= b - 1, ++i)
      r += choose_[position_[static_cast<std::size_t>(std::countr_zero(b))]][static_cast<std::size_t>(i)];
    return r;
  }
  [[nodiscard]] int cells() const noexcept { return cells_; }
  /// The state numbered n (n < count()).
  [[nodiscard]] State state(std::uint64_t n) const noexcept;

 private:
  StateIndex() = default;
  int cells_ = 0;
  int boxes_ = 0;
  std::uint64_t live_ = 0;
  std::uint64_t count_ = 0;
  std::array<std::uint8_t, 64> position_{};                 // cell -> its place among the live cells
  std::array<std::uint8_t, 64> cellAt_{};                   // place among the live cells -> cell
  std::array<std::array<std::uint64_t, 65>, 65> choose_{};  // choose_[n][k]: n choose k
};

}  // namespace quillon::search
