/** @file The backward search over three boxes and the figure that fills the triple table. */
#include "game/search/TripleTable.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace quillon::search {

namespace {

constexpr std::size_t choose2(std::size_t n) noexcept { return n * (n - 1) / 2; }
constexpr std::size_t choose3(std::size_t n) noexcept { return n * (n - 1) * (n - 2) / 6; }

// The forward search asks lostWith() of every push it keeps: looked up, the two binomials
// cost less than their products.
template <std::size_t (*F)(std::size_t)>
constexpr std::array<std::uint32_t, SearchGrid::kMaxCells> binomials() noexcept {
  std::array<std::uint32_t, SearchGrid::kMaxCells> out{};
  for (std::size_t n = 0; n < out.size(); ++n) out[n] = static_cast<std::uint32_t>(F(n));
  return out;
}
constexpr auto kChoose2 = binomials<choose2>();
constexpr auto kChoose3 = binomials<choose3>();

}  // namespace

std::size_t TripleTable::index(int a, int b, int c) noexcept {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return choose3(static_cast<std::size_t>(c)) + choose2(static_cast<std::size_t>(b)) + static_cast<std::size_t>(a);
}

TripleTable::TripleTable(const SearchGrid& grid, Build build) {
  if (grid.boxCount() != grid.targetCount() || grid.boxCount() < 3 || grid.size() > SearchGrid::kMaxCells) return;
  const int n = grid.size();
  solvable_.assign(choose3(static_cast<std::size_t>(n)), 0);
  const std::uint64_t targets = grid.targets();
  for (std::uint64_t x = targets; x; x &= x - 1)
    for (std::uint64_t y = x & (x - 1); y; y &= y - 1)
      for (std::uint64_t z = y & (y - 1); z; z &= z - 1) {
        const int a = std::countr_zero(x), b = std::countr_zero(y), c = std::countr_zero(z);
        for (int p = 0; p < n; ++p)
          if (p != a && p != b && p != c) add(a, b, c, p);
      }
  if (build == Build::Whole) (void)grow(grid, std::numeric_limits<std::size_t>::max());
}

void TripleTable::add(int a, int b, int c, int p) {
  auto& word = solvable_[index(a, b, c)];
  const std::uint64_t mask = std::uint64_t{1} << p;
  if (word & mask) return;
  word |= mask;
  ++added_;
  pending_.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                      static_cast<std::uint8_t>(p)});
}

bool TripleTable::grow(const SearchGrid& grid, std::size_t steps) {
  // Only whether an end can be reached matters, so any order will do.
  for (std::size_t done = 0; !pending_.empty(); ++done) {
    if (done >= steps) return false;
    if (added_ > kMaxStates) {
      // A roomy open room: the table would cost more than a level start may take. Without
      // it no triple is called lost, which is never wrong.
      solvable_.clear();
      solvable_.shrink_to_fit();
      pending_.clear();
      break;
    }
    const Four s = pending_.back();
    pending_.pop_back();
    const std::uint64_t boxes = bit(s.a) | bit(s.b) | bit(s.c);
    for (auto d : rules::kDirections) {
      const auto q = grid.next(s.p, d);
      if (q == SearchGrid::kNone || SearchGrid::holdsBox(boxes, q)) continue;
      add(s.a, s.b, s.c, q);  // the walk back to q
      const auto box = grid.next(s.p, rules::opposite(d));
      if (box == SearchGrid::kNone || !SearchGrid::holdsBox(boxes, box)) continue;
      // The pull that drags the box behind the figure onto the figure's cell.
      const std::uint64_t rest = boxes & ~bit(box);
      add(std::countr_zero(rest), 63 - std::countl_zero(rest), s.p, q);
    }
  }
  pending_ = {};
  return true;
}

std::uint64_t TripleTable::lostWith(int cell, std::uint64_t boxes, int player) const noexcept {
  if (solvable_.empty()) return 0;
  const std::uint64_t others = boxes & ~bit(cell);
  const auto a = static_cast<std::size_t>(cell);
  for (std::uint64_t x = others; x; x &= x - 1)
    for (std::uint64_t y = x & (x - 1); y; y &= y - 1) {
      // b < c, so only where the box on `cell` falls among them decides the order.
      const auto b = static_cast<std::size_t>(std::countr_zero(x)), c = static_cast<std::size_t>(std::countr_zero(y));
      const std::size_t i = a < b   ? kChoose3[c] + kChoose2[b] + a
                            : a < c ? kChoose3[c] + kChoose2[a] + b
                                    : kChoose3[a] + kChoose2[c] + b;
      if (!((solvable_[i] >> player) & 1u)) return bit(cell) | bit(static_cast<int>(b)) | bit(static_cast<int>(c));
    }
  return 0;
}

std::uint64_t TripleTable::lost(std::uint64_t boxes, int player) const noexcept {
  for (std::uint64_t b = boxes; b; b &= b - 1)
    if (const std::uint64_t group = lostWith(std::countr_zero(b), boxes & ~(bit(std::countr_zero(b)) - 1), player))
      return group;
  return 0;
}

}  // namespace quillon::search
