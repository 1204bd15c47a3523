/** @file The search states' hash table: segments of linear probing, 12-byte slots, a byte budget. */
#include "game/search/StateTable.hpp"

#include <algorithm>
#include <bit>

namespace quillon::search {

namespace {
// A segment never starts smaller than this, so a table under a small budget has fewer.
constexpr std::size_t kMinSegment = 16;
constexpr std::size_t kMostSegments = 256;
}  // namespace

StateTable::StateTable(std::size_t byteBudget, std::size_t initialCapacity) : budget_(byteBudget) {
  std::size_t cap = std::bit_ceil(std::max(initialCapacity, kMinSegment));
  while (cap > kMinSegment && cap * sizeof(Slot) > budget_) cap /= 2;
  const std::size_t count = std::clamp(cap / kMinSegment, std::size_t{1}, kMostSegments);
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
  const std::uint64_t h = hash(s);
  Segment& seg = segments_[segmentOf(h)];
  std::size_t i = probe(seg.slots, h, s);
  if (seg.slots[i].meta) {
    value = seg.slots[i].value();
    return Insert::Present;
  }
  if (value > kMaxValue) return Insert::Full;
  // Keep the load under 5/8 so probe runs stay short; a segment at its last size goes on to 7/8.
  const std::size_t load = seg.last ? 7 : 5;
  if ((seg.used + 1) * 8 > seg.slots.size() * load) {
    if (seg.last || !grow(seg)) return Insert::Full;
    i = probe(seg.slots, h, s);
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
  const std::uint64_t h = hash(s);
  const auto& slots = segments_[segmentOf(h)].slots;
  const auto& slot = slots[probe(slots, h, s)];
  if (!slot.meta) return std::nullopt;
  return slot.value();
}

}  // namespace quillon::search
