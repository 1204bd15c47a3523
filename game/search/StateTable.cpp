/** @file The search states' hash table: segments of linear probing, 12-byte slots, a byte budget. */
#include "game/search/StateTable.hpp"

#include <algorithm>
#include <bit>

namespace quillon::search {

namespace {
// A segment never starts smaller than this, so a table under a small budget has fewer.
constexpr std::size_t kMinSegment = 16;
}  // namespace

StateTable::StateTable(std::size_t byteBudget, std::size_t initialCapacity) : budget_(byteBudget) {
  std::size_t cap = std::bit_ceil(std::max(initialCapacity, kMinSegment));
  while (cap > kMinSegment && cap * sizeof(Slot) > budget_) cap /= 2;
  const std::size_t count = std::clamp(cap / kMinSegment, std::size_t{1}, std::size_t{1} << kSegmentBits);
  segments_.resize(count);
  for (auto& seg : segments_) seg.slots.resize(cap / count);
  slots_ = cap;
}

void StateTable::fillBudget(std::size_t byteBudget) noexcept {
  fill_ = true;
  budget_ = std::min(budget_, byteBudget);
  // Every segment at its share and one more share for the segment that is growing (old and
  // new slots held at once) stay within the budget.
  share_ = budget_ / sizeof(Slot) / (segments_.size() + 1);
}

bool StateTable::useIndex(const StateIndex& index, std::size_t maxBytes) {
  if (size_ != 0 || dense_) return false;
  const std::uint64_t n = index.count();
  // A room with fewer numbers than the hash's first size fits that hash about as well.
  if (n < slots_) return false;
  const std::uint64_t blocks = (n >> kBlockBits) + 1;
  if (n > maxBytes / sizeof(std::uint16_t) || n + blocks > budget_ / sizeof(std::uint16_t)) return false;
  // Not cleared here: a block is cleared when first written, and one never written is read
  // as empty, so no call clears the whole array at once.
  dense_ =
      std::make_unique<Dense>(Dense{index, std::make_unique_for_overwrite<std::uint16_t[]>(static_cast<std::size_t>(n)),
                                    std::vector<std::uint8_t>(static_cast<std::size_t>(blocks))});
  segments_.clear();
  segments_.shrink_to_fit();
  slots_ = 0;
  return true;
}

std::size_t StateTable::bytes() const noexcept {
  if (dense_) return static_cast<std::size_t>(dense_->index.count()) * sizeof(std::uint16_t) + dense_->ready.size();
  return slots_ * sizeof(Slot);
}

void StateTable::prefetchDense(State s) const noexcept {
  if (const auto n = dense_->index.number(s)) __builtin_prefetch(&dense_->values[*n]);
}

std::size_t StateTable::probe(const std::vector<Slot>& slots, std::uint64_t h, State s) noexcept {
  const std::size_t n = slots.size();
  std::size_t i = home(h, n);
  while (slots[i].meta && !slots[i].holds(s)) i = i + 1 == n ? 0 : i + 1;
  return i;
}

bool StateTable::grow(Segment& seg) {
  const std::size_t old = seg.slots.size();
  std::size_t cap = old * 2;
  bool last = false;
  if (fill_ && cap > share_) {
    cap = share_;
    last = true;
    if (cap <= old) return false;
  }
  // The old slots are freed only once the new ones are filled, so both count.
  if ((slots_ + cap) * sizeof(Slot) > budget_) return false;
  std::vector<Slot> fresh(cap);
  for (const auto& slot : seg.slots) {
    if (!slot.meta) continue;
    fresh[probe(fresh, hash(slot.state()), slot.state())] = slot;
  }
  seg.slots.swap(fresh);
  seg.last = last;
  slots_ += cap - old;
  return true;
}

StateTable::Insert StateTable::insert(State s, std::uint32_t& value) {
  if (dense_) {
    const auto n = dense_->index.number(s);
    if (!n) return Insert::Full;
    const auto block = static_cast<std::size_t>(*n >> kBlockBits);
    auto* const values = dense_->values.get();
    if (!dense_->ready[block]) {
      const std::size_t first = block << kBlockBits;
      std::fill(values + first,
                values + std::min<std::size_t>(first + (std::size_t{1} << kBlockBits), dense_->index.count()),
                std::uint16_t{0});
      dense_->ready[block] = 1;
    }
    if (const auto v = values[*n]) {
      value = std::uint32_t{v} - 1u;
      return Insert::Present;
    }
    if (value >= 0xFFFFu) return Insert::Full;
    values[*n] = static_cast<std::uint16_t>(value + 1);
    ++size_;
    return Insert::Added;
  }
  const std::uint64_t h = hash(s);
  const std::size_t at = segmentOf(h);
  Segment& seg = segments_[at];
  std::size_t i = probe(seg.slots, h, s);
  if (seg.slots[i].meta) {
    value = seg.slots[i].value();
    return Insert::Present;
  }
  if (value > kMaxValue) return Insert::Full;
  // Segment j grows at a load of 1/2 + j/4S (5/8 on average, so probe runs stay short):
  // the segments, filling alike, would otherwise all grow within a few slices of one
  // another. One refused growth fills to 3/4, and a segment at its last size to 7/8.
  const std::size_t used = seg.used + 1, size = seg.slots.size();
  if (seg.last ? used * 8 > size * 7 : used * 4 * segments_.size() > size * (2 * segments_.size() + at)) {
    if (!seg.last && grow(seg))
      i = probe(seg.slots, h, s);
    else if (seg.last || used * 4 > size * 3)
      return Insert::Full;
  }
  auto& slot = seg.slots[i];
  slot.lo = static_cast<std::uint32_t>(s.boxes);
  slot.hi = static_cast<std::uint32_t>(s.boxes >> 32);
  slot.meta = (value + 1) << 6 | (s.player & 63u);
  ++seg.used;
  ++size_;
  return Insert::Added;
}

std::optional<std::uint32_t> StateTable::find(State s) const noexcept {
  if (dense_) {
    const auto n = dense_->index.number(s);
    if (!n || !dense_->ready[static_cast<std::size_t>(*n >> kBlockBits)]) return std::nullopt;
    if (const auto v = dense_->values[*n]) return std::uint32_t{v} - 1u;
    return std::nullopt;
  }
  const std::uint64_t h = hash(s);
  const auto& slots = segments_[segmentOf(h)].slots;
  const auto& slot = slots[probe(slots, h, s)];
  if (!slot.meta) return std::nullopt;
  return slot.value();
}

}  // namespace quillon::search
