/** @file The search states' table: segments of linear probing keyed by state or by number, or an array over the
 * numbers. */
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
  if (!quotient_.empty())
    shareOut(quotient_);
  else if (!numbered_.empty())
    shareOut(numbered_);
  else
    shareOut(segments_);
}

bool StateTable::useIndex(const StateIndex& index, std::size_t maxBytes) {
  if (size_ != 0 || index_) return false;
  const std::uint64_t n = index.count();
  // A room with fewer numbers than the hash's first size fits that hash about as well.
  if (n < slots_) return false;
  const std::uint64_t blocks = (n >> kBlockBits) + 1;
  if (n <= maxBytes / sizeof(std::uint16_t) && n + blocks <= budget_ / sizeof(std::uint16_t)) {
    // Not cleared here: a block is cleared when first written, and one never written is read
    // as empty, so no call clears the whole array at once. (A plain new[] leaves it as
    // make_unique_for_overwrite would, which the browser build's libc++ does not have.)
    dense_ =
        std::make_unique<Dense>(Dense{std::unique_ptr<std::uint16_t[]>(new std::uint16_t[static_cast<std::size_t>(n)]),
                                      std::vector<std::uint8_t>(static_cast<std::size_t>(blocks))});
    slots_ = 0;
    slotBytes_ = 0;
  } else if (n <= std::uint64_t{1} << 32 && fill_ && segments_.size() == std::size_t{1} << kSegmentBits &&
             budget_ / sizeof(std::uint32_t) / (segments_.size() + 1) <= Quotient::kRestMask) {
    // A third of the 6-byte slot: the segment and the home slot give most of the number.
    quotient_.resize(segments_.size());
    for (std::size_t i = 0; i < quotient_.size(); ++i) quotient_[i].slots.resize(segments_[i].slots.size());
    slotBytes_ = sizeof(std::uint32_t);
    shareOut(quotient_);
  } else if (n <= std::uint64_t{1} << 32) {
    // The same segments, in slots of half the size.
    numbered_.resize(segments_.size());
    for (std::size_t i = 0; i < numbered_.size(); ++i) numbered_[i].slots.resize(segments_[i].slots.size());
    slotBytes_ = sizeof(NumberSlot);
    shareOut(numbered_);
  } else {
    return false;
  }
  index_ = std::make_unique<StateIndex>(index);
  segments_.clear();
  segments_.shrink_to_fit();
  return true;
}

std::size_t StateTable::bytes() const noexcept {
  if (dense_) return static_cast<std::size_t>(index_->count()) * sizeof(std::uint16_t) + dense_->ready.size();
  return slots_ * slotBytes_;
}

std::optional<std::uint64_t> StateTable::numberForBuild(State s) const noexcept {
  if (s.player >= index_->cells()) return std::nullopt;
  auto& m = memo_[static_cast<std::size_t>((s.boxes * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits))];
  if (m.boxes != s.boxes || m.rank == ~std::uint64_t{0}) {
    const auto r = index_->rank(s.boxes);
    if (!r) return std::nullopt;
    m = {s.boxes, *r};
  }
  return m.rank * static_cast<std::uint64_t>(index_->cells()) + s.player;
}

void StateTable::prefetchNumbered(State s) const noexcept {
  const auto n = numberForBuild(s);
  if (!n) return;
  if (dense_) {
    __builtin_prefetch(&dense_->values[*n]);
  } else if (!quotient_.empty()) {
    const std::uint32_t m = Quotient::mix(static_cast<std::uint32_t>(*n));
    const auto& slots = quotient_[m >> Quotient::kRestBits].slots;
    __builtin_prefetch(&slots[Quotient::home(m & Quotient::kRestMask, slots.size())]);
  } else {
    prefetchIn(numbered_, *n);
  }
}

std::size_t StateTable::lastSize(std::size_t old, bool& last) const noexcept {
  last = false;
  if (fill_ && old * 2 > share_) {
    last = true;
    return share_;
  }
  return old * 2;
}

std::optional<std::size_t> StateTable::probeRest(const std::vector<std::uint32_t>& slots, std::uint32_t rest,
                                                 bool& found) noexcept {
  const std::size_t n = slots.size();
  const int bits = Quotient::offsetBits(n);
  const std::size_t h = Quotient::home(rest, n);
  const std::uint32_t offset = rest - Quotient::first(h, n);
  const std::size_t most = std::size_t{1} << (Quotient::kRestBits - bits);  // distances a slot records
  std::size_t i = h;
  for (std::size_t d = 0; d < most && d < n; ++d) {
    const std::uint32_t slot = slots[i];
    found = slot != 0;
    if (!found || (slot & Quotient::kRestMask) == (static_cast<std::uint32_t>(d) << bits | offset)) return i;
    i = i + 1 == n ? 0 : i + 1;
  }
  return std::nullopt;
}

bool StateTable::growQuotient(Segment<std::uint32_t>& seg) {
  const std::size_t old = seg.slots.size();
  bool last = false;
  const std::size_t cap = lastSize(old, last);
  if (cap <= old || (slots_ + cap) * sizeof(std::uint32_t) > budget_) return false;
  std::vector<std::uint32_t> fresh(cap);
  const int bits = Quotient::offsetBits(cap);
  for (std::size_t i = 0; i < old; ++i) {
    if (!seg.slots[i]) continue;
    const std::uint32_t rest = Quotient::rest(seg.slots, i);
    bool found = false;
    const auto at = probeRest(fresh, rest, found);
    if (!at) return false;  // a probe run too long to record: the old slots stay
    const std::size_t h = Quotient::home(rest, cap);
    const std::size_t d = (*at + cap - h) % cap;
    fresh[*at] = (seg.slots[i] & ~Quotient::kRestMask) | static_cast<std::uint32_t>(d) << bits |
                 (rest - Quotient::first(h, cap));
  }
  seg.slots.swap(fresh);
  seg.last = last;
  slots_ += cap - old;
  return true;
}

StateTable::Insert StateTable::insertQuotient(std::uint64_t n, std::uint32_t& value) {
  const std::uint32_t m = Quotient::mix(static_cast<std::uint32_t>(n));
  const std::size_t at = m >> Quotient::kRestBits;
  const std::uint32_t rest = m & Quotient::kRestMask;
  Segment<std::uint32_t>& seg = quotient_[at];
  bool found = false;
  auto i = probeRest(seg.slots, rest, found);
  if (i && found) {
    value = Quotient::value(seg.slots[*i]);
    return Insert::Present;
  }
  if (value > kMaxQuotientValue) return Insert::Full;
  const std::size_t used = seg.used + 1, size = seg.slots.size();
  // The 4-byte slots fill their last size to 15/16: a probe run reads a few cache lines
  // more, and 612's room fits whole.
  if (crowded(seg.last, used, size, at, quotient_.size(), 15) || !i) {
    if (!seg.last && growQuotient(seg))
      i = probeRest(seg.slots, rest, found);
    else if (seg.last || used * 4 > size * 3)
      return Insert::Full;
  }
  if (!i) return Insert::Full;
  const std::size_t n2 = seg.slots.size();
  const std::size_t h = Quotient::home(rest, n2);
  const std::size_t d = (*i + n2 - h) % n2;
  seg.slots[*i] = (value + 1) << Quotient::kRestBits | static_cast<std::uint32_t>(d) << Quotient::offsetBits(n2) |
                  (rest - Quotient::first(h, n2));
  ++seg.used;
  ++size_;
  return Insert::Added;
}

std::optional<std::uint32_t> StateTable::findQuotient(std::uint64_t n) const noexcept {
  const std::uint32_t m = Quotient::mix(static_cast<std::uint32_t>(n));
  const auto& slots = quotient_[m >> Quotient::kRestBits].slots;
  bool found = false;
  const auto i = probeRest(slots, m & Quotient::kRestMask, found);
  if (!i || !found) return std::nullopt;
  return Quotient::value(slots[*i]);
}

template <typename S>
bool StateTable::grow(Segment<S>& seg) {
  const std::size_t old = seg.slots.size();
  bool last = false;
  const std::size_t cap = lastSize(old, last);
  if (cap <= old) return false;
  // The old slots are freed only once the new ones are filled, so both count.
  if ((slots_ + cap) * sizeof(S) > budget_) return false;
  std::vector<S> fresh(cap);
  for (const auto& slot : seg.slots) {
    if (!slot.used()) continue;
    fresh[probe(fresh, S::hash(slot.key()), slot.key())] = slot;
  }
  seg.slots.swap(fresh);
  seg.last = last;
  slots_ += cap - old;
  return true;
}

template <typename S>
StateTable::Insert StateTable::insertIn(std::vector<Segment<S>>& segments, typename S::Key k, std::uint32_t& value) {
  const std::uint64_t h = S::hash(k);
  const std::size_t at = segmentOf(h, segments.size());
  Segment<S>& seg = segments[at];
  std::size_t i = probe(seg.slots, h, k);
  if (seg.slots[i].used()) {
    value = seg.slots[i].value();
    return Insert::Present;
  }
  if (value > S::kMost) return Insert::Full;
  // Segment j grows at a load of 1/2 + j/4S (5/8 on average, so probe runs stay short):
  // the segments, filling alike, would otherwise all grow within a few slices of one
  // another. One refused growth fills to 3/4, and a segment at its last size to 7/8.
  const std::size_t used = seg.used + 1, size = seg.slots.size();
  if (crowded(seg.last, used, size, at, segments.size())) {
    if (!seg.last && grow(seg))
      i = probe(seg.slots, h, k);
    else if (seg.last || used * 4 > size * 3)
      return Insert::Full;
  }
  seg.slots[i].set(k, value);
  ++seg.used;
  ++size_;
  return Insert::Added;
}

template <typename S>
std::optional<std::uint32_t> StateTable::findIn(const std::vector<Segment<S>>& segments,
                                                typename S::Key k) const noexcept {
  const std::uint64_t h = S::hash(k);
  const auto& slots = segments[segmentOf(h, segments.size())].slots;
  const auto& slot = slots[probe(slots, h, k)];
  if (!slot.used()) return std::nullopt;
  return slot.value();
}

StateTable::Insert StateTable::insert(State s, std::uint32_t& value) {
  if (!index_) return insertIn(segments_, s, value);
  const auto n = numberForBuild(s);
  if (!n) return Insert::Full;
  if (!quotient_.empty()) return insertQuotient(*n, value);
  if (!dense_) return insertIn(numbered_, *n, value);
  const auto block = static_cast<std::size_t>(*n >> kBlockBits);
  auto* const values = dense_->values.get();
  if (!dense_->ready[block]) {
    const std::size_t first = block << kBlockBits;
    std::fill(values + first, values + std::min<std::size_t>(first + (std::size_t{1} << kBlockBits), index_->count()),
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

std::optional<std::uint32_t> StateTable::find(State s) const noexcept {
  if (!index_) return findIn(segments_, s);
  const auto n = index_->number(s);
  if (!n) return std::nullopt;
  if (!quotient_.empty()) return findQuotient(*n);
  if (!dense_) return findIn(numbered_, *n);
  if (!dense_->ready[static_cast<std::size_t>(*n >> kBlockBits)]) return std::nullopt;
  if (const auto v = dense_->values[*n]) return std::uint32_t{v} - 1u;
  return std::nullopt;
}

}  // namespace quillon::search
