/** @file The dense numbering of a room's states: ranks of box sets over the live cells. */
#include "game/search/StateIndex.hpp"

namespace quillon::search {

std::optional<StateIndex> StateIndex::of(int cells, int boxes, std::uint64_t live) {
  if (cells <= 0 || cells > 256 || boxes < 0 || boxes > std::popcount(live)) return std::nullopt;
  StateIndex x;
  x.cells_ = cells;
  x.boxes_ = boxes;
  x.live_ = live;
  // Every n choose k with n <= 64 fits in 64 bits (the largest, 64 choose 32, is under 2^61).
  for (std::size_t n = 0; n <= 64; ++n) {
    x.choose_[n][0] = 1;
    for (std::size_t k = 1; k <= n; ++k) x.choose_[n][k] = x.choose_[n - 1][k - 1] + (k < n ? x.choose_[n - 1][k] : 0);
  }
  int place = 0;
  for (std::uint64_t b = live; b; b &= b - 1, ++place) {
    const int c = std::countr_zero(b);
    x.position_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(place);
    x.cellAt_[static_cast<std::size_t>(place)] = static_cast<std::uint8_t>(c);
  }
  const std::uint64_t sets = x.choose_[static_cast<std::size_t>(place)][static_cast<std::size_t>(boxes)];
  if (sets > ~std::uint64_t{0} / static_cast<std::uint64_t>(cells)) return std::nullopt;
  x.count_ = sets * static_cast<std::uint64_t>(cells);
  return x;
}

State StateIndex::state(std::uint64_t n) const noexcept {
  const auto cells = static_cast<std::uint64_t>(cells_);
  State s{0, static_cast<std::uint8_t>(n % cells)};
  std::uint64_t rank = n / cells;
  // The largest place p with p choose i within what is left is the i-th box from the top.
  int p = std::popcount(live_);
  for (int i = boxes_; i >= 1; --i) {
    --p;
    while (choose_[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)] > rank) --p;
    rank -= choose_[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)];
    s.boxes |= std::uint64_t{1} << cellAt_[static_cast<std::size_t>(p)];
  }
  return s;
}

}  // namespace quillon::search
