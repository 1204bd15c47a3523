/** @file An open-addressing hash table from search states (box set, figure cell) to a number. */
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/search/State.hpp"
#include "game/search/StateIndex.hpp"

namespace quillon::search {

/// Maps states to a value under 2^24 (a depth, a cost or a node index) in 12 bytes a slot.
/// The slots are split into up to 1024 segments by hash, each its own linear-probing table
/// that grows by doubling on its own, so a growth moves one segment's entries, not the whole
/// table's: no call of insert() costs much more than the others, and while a segment grows
/// the memory held is the table plus that segment's new size, which the byte budget counts.
/// insert() reports a full table instead of growing past the budget, so a search can stop
/// with a clear answer rather than be killed for memory. The layout depends only on the
/// order of the inserts.
class StateTable {
 public:
  /// The largest value a slot holds; insert() refuses a larger one as a full table.
  static constexpr std::uint32_t kMaxValue = (std::uint32_t{1} << 24) - 2;

  explicit StateTable(std::size_t byteBudget, std::size_t initialCapacity = 1u << 16);

  /// From now on the table keeps under `byteBudget` (if that is less than its budget) and,
  /// when doubling a segment would pass its share of it, grows that segment once more to its
  /// share (not a power of two) and fills that to 7/8 before reporting a full table. Slot
  /// order then differs from a table that only doubles, so callers whose output depends on
  /// forEach() order (the level generator) leave it off.
  void fillBudget(std::size_t byteBudget) noexcept;

  /// On an empty table: from now on keeps states by their number in `index`, with 16-bit
  /// values (under 2^16 - 1): in a plain array of one value per number when that takes at
  /// most `maxBytes` (no key at all, so a room whose every state is numbered in a few tens of
  /// millions holds all of them in 2 bytes each; its blocks are cleared as they are first
  /// written, so taking it costs no pass over it), else, when the numbers fit in 32 bits, in
  /// the hash with 6-byte slots keyed by number. A table that fills its budget (fillBudget()
  /// first) in all 1024 segments takes 4-byte slots instead, whose place gives most of the
  /// number, and keeps values up to kMaxQuotientValue. Returns whether it does either; a room with
  /// fewer numbers than the hash has slots keeps the hash as it is. insert() of a state the
  /// index has no number for then reports a full table; forEach() of the array goes in
  /// number order.
  bool useIndex(const StateIndex& index, std::size_t maxBytes);

  /// The largest value a 4-byte slot keyed by number holds (see useIndex()).
  static constexpr std::uint32_t kMaxQuotientValue = (std::uint32_t{1} << 10) - 2;

  enum class Insert { Added, Present, Full };

  /// Adds the state with the value unless present; `value` is then set to the stored one.
  Insert insert(State s, std::uint32_t& value);
  /// Starts fetching the slot where `s` would be looked for, so that an insert or a find of it
  /// soon after need not wait on memory.
  void prefetch(State s) const noexcept {
    if (index_) return prefetchNumbered(s);  // all three keyed by number
    prefetchIn(segments_, s);
  }
  /// The stored value, or nothing.
  [[nodiscard]] std::optional<std::uint32_t> find(State s) const noexcept;

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  /// Segments the slots are split into (fixed at construction).
  [[nodiscard]] std::size_t segments() const noexcept {
    return std::max({segments_.size(), numbered_.size(), quotient_.size()});
  }
  [[nodiscard]] std::size_t bytes() const noexcept;

  /// Calls f(state, value) for every entry, in slot order (deterministic for a given
  /// insertion order).
  template <typename F>
  void forEach(F&& f) const {
    if (dense_) {
      for (std::uint64_t n = 0; n < index_->count(); ++n) {
        if (!dense_->ready[n >> kBlockBits]) {
          n |= (std::uint64_t{1} << kBlockBits) - 1;
          continue;
        }
        if (const auto v = dense_->values[n]) f(index_->state(n), std::uint32_t{v} - 1u);
      }
      return;
    }
    for (const auto& seg : numbered_)
      for (const auto& slot : seg.slots)
        if (slot.used()) f(index_->state(slot.key()), slot.value());
    for (std::size_t j = 0; j < quotient_.size(); ++j) {
      const auto& slots = quotient_[j].slots;
      for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) f(index_->state(Quotient::number(j, Quotient::rest(slots, i))), Quotient::value(slots[i]));
    }
    for (const auto& seg : segments_)
      for (const auto& slot : seg.slots)
        if (slot.used()) f(slot.key(), slot.value());
  }

 private:
  // The box set in two halves (so a slot needs only 4-byte alignment) and, in `meta`, the
  // figure cell in the low 8 bits (a roomy room has up to 254 floor cells) and value + 1
  // above them: 0 marks a free slot.
  struct Slot {
    using Key = State;
    static constexpr std::uint32_t kMost = kMaxValue;
    std::uint32_t lo = 0, hi = 0, meta = 0;
    [[nodiscard]] bool used() const noexcept { return meta != 0; }
    [[nodiscard]] State key() const noexcept {
      return {std::uint64_t{hi} << 32 | lo, static_cast<std::uint8_t>(meta & 255)};
    }
    [[nodiscard]] std::uint32_t value() const noexcept { return (meta >> 8) - 1; }
    [[nodiscard]] bool holds(State s) const noexcept {
      return meta && (meta & 255) == s.player && lo == static_cast<std::uint32_t>(s.boxes) &&
             hi == static_cast<std::uint32_t>(s.boxes >> 32);
    }
    void set(State s, std::uint32_t value) noexcept {
      lo = static_cast<std::uint32_t>(s.boxes);
      hi = static_cast<std::uint32_t>(s.boxes >> 32);
      meta = (value + 1) << 8 | s.player;
    }
    [[nodiscard]] static std::uint64_t hash(State s) noexcept {
      return mix(s.boxes * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(s.player) + 1) * 0xC2B2AE3D27D4EB4Full);
    }
  };
  // A state's number under 2^32 in two 16-bit halves and value + 1 (0: a free slot), so 6
  // bytes with 2-byte alignment.
  struct NumberSlot {
    using Key = std::uint64_t;
    static constexpr std::uint32_t kMost = 0xFFFE;
    std::uint16_t lo = 0, hi = 0, v = 0;
    [[nodiscard]] bool used() const noexcept { return v != 0; }
    [[nodiscard]] std::uint64_t key() const noexcept { return std::uint64_t{hi} << 16 | lo; }
    [[nodiscard]] std::uint32_t value() const noexcept { return std::uint32_t{v} - 1u; }
    [[nodiscard]] bool holds(std::uint64_t n) const noexcept { return v && key() == n; }
    void set(std::uint64_t n, std::uint32_t value) noexcept {
      lo = static_cast<std::uint16_t>(n);
      hi = static_cast<std::uint16_t>(n >> 16);
      v = static_cast<std::uint16_t>(value + 1);
    }
    [[nodiscard]] static std::uint64_t hash(std::uint64_t n) noexcept { return mix(n * 0x9E3779B97F4A7C15ull); }
  };
  // A number under 2^32 in 4 bytes: the number is mixed by a bijection, whose top 10 bits
  // pick the segment and the 22 below (its rest) the home slot: rest * size / 2^22, so each
  // home takes a run of rests at most 2^(22-k) long, k = floor(log2(size)). A slot keeps the
  // rest's offset in its home's run (22-k bits), its distance from home (k bits: a longer
  // probe run is a full table) and value + 1 in the top 10 bits (0: a free slot).
  struct Quotient {
    static constexpr int kRestBits = 22;
    static constexpr std::uint32_t kRestMask = (std::uint32_t{1} << kRestBits) - 1;
    [[nodiscard]] static int offsetBits(std::size_t size) noexcept { return kRestBits - (std::bit_width(size) - 1); }
    [[nodiscard]] static std::size_t home(std::uint32_t rest, std::size_t size) noexcept {
      return static_cast<std::size_t>((std::uint64_t{rest} * size) >> kRestBits);
    }
    // The first rest whose home is h.
    [[nodiscard]] static std::uint32_t first(std::size_t h, std::size_t size) noexcept {
      return static_cast<std::uint32_t>(((std::uint64_t{h} << kRestBits) + size - 1) / size);
    }
    [[nodiscard]] static std::uint32_t value(std::uint32_t slot) noexcept { return (slot >> kRestBits) - 1u; }
    // The rest kept in slot i.
    [[nodiscard]] static std::uint32_t rest(const std::vector<std::uint32_t>& slots, std::size_t i) noexcept {
      const std::size_t n = slots.size();
      const int bits = offsetBits(n);
      const std::uint32_t low = slots[i] & kRestMask;
      const std::size_t h = (i + n - (low >> bits)) % n;
      return first(h, n) + (low & ((std::uint32_t{1} << bits) - 1));
    }
    // murmur3's 32-bit finaliser and its inverse: every number has its own mixed value.
    [[nodiscard]] static constexpr std::uint32_t mix(std::uint32_t x) noexcept {
      x ^= x >> 16;
      x *= 0x85EBCA6Bu;
      x ^= x >> 13;
      x *= 0xC2B2AE35u;
      x ^= x >> 16;
      return x;
    }
    [[nodiscard]] static constexpr std::uint32_t inverse(std::uint32_t odd) noexcept {
      std::uint32_t r = odd;  // Newton's steps double the bits that are right
      for (int i = 0; i < 5; ++i) r *= 2u - odd * r;
      return r;
    }
    [[nodiscard]] static constexpr std::uint32_t unmix(std::uint32_t x) noexcept {
      x ^= x >> 16;
      x *= inverse(0xC2B2AE35u);
      x ^= x >> 13 ^ x >> 26;
      x *= inverse(0x85EBCA6Bu);
      x ^= x >> 16;
      return x;
    }
    [[nodiscard]] static std::uint64_t number(std::size_t segment, std::uint32_t rest) noexcept {
      return unmix(static_cast<std::uint32_t>(segment) << kRestBits | rest);
    }
  };
  template <typename S>
  struct Segment {
    std::vector<S> slots;
    std::size_t used = 0;
    bool last = false;  // grown to its share of the budget: no further growth
  };
  // 64 bits whatever size_t is: the browser build's size_t has 32. The top kSegmentBits pick
  // the segment, the 32 bits below them the home slot within it.
  static constexpr int kSegmentBits = 10;
  [[nodiscard]] static std::uint64_t mix(std::uint64_t h) noexcept {
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
  }
  [[nodiscard]] static std::size_t segmentOf(std::uint64_t h, std::size_t count) noexcept {
    return static_cast<std::size_t>(h >> (64 - kSegmentBits)) & (count - 1);
  }
  // Multiplying maps onto any size, a power of two or not, for far less than a division.
  [[nodiscard]] static std::size_t home(std::uint64_t h, std::size_t size) noexcept {
    return static_cast<std::size_t>((((h >> (32 - kSegmentBits)) & 0xFFFFFFFFu) * size) >> 32);
  }
  // The slot holding k, else the free slot where it would go.
  template <typename S>
  [[nodiscard]] static std::size_t probe(const std::vector<S>& slots, std::uint64_t h, typename S::Key k) noexcept {
    const std::size_t n = slots.size();
    std::size_t i = home(h, n);
    while (slots[i].used() && !slots[i].holds(k)) i = i + 1 == n ? 0 : i + 1;
    return i;
  }
  template <typename S>
  void prefetchIn(const std::vector<Segment<S>>& segments, typename S::Key k) const noexcept {
    const auto h = S::hash(k);
    const auto& slots = segments[segmentOf(h, segments.size())].slots;
    __builtin_prefetch(&slots[home(h, slots.size())]);
  }
  template <typename S>
  Insert insertIn(std::vector<Segment<S>>& segments, typename S::Key k, std::uint32_t& value);
  template <typename S>
  [[nodiscard]] std::optional<std::uint32_t> findIn(const std::vector<Segment<S>>& segments,
                                                    typename S::Key k) const noexcept;
  template <typename S>
  bool grow(Segment<S>& seg);
  // Whether a segment at load `used` of `size` (`at` of `count` segments) should grow first;
  // at its last size it is full at 7/8, or at `lastFill` sixteenths.
  [[nodiscard]] static bool crowded(bool last, std::size_t used, std::size_t size, std::size_t at, std::size_t count,
                                    std::size_t lastFill = 14) noexcept {
    return last ? used * 16 > size * lastFill : used * 4 * count > size * (2 * count + at);
  }
  [[nodiscard]] std::size_t lastSize(std::size_t old, bool& last) const noexcept;
  // The 4-byte slots: the place of `rest` in `slots` (found, or the free slot it would take),
  // or nothing when its probe run is longer than a slot records.
  [[nodiscard]] static std::optional<std::size_t> probeRest(const std::vector<std::uint32_t>& slots, std::uint32_t rest,
                                                            bool& found) noexcept;
  bool growQuotient(Segment<std::uint32_t>& seg);
  Insert insertQuotient(std::uint64_t n, std::uint32_t& value);
  [[nodiscard]] std::optional<std::uint32_t> findQuotient(std::uint64_t n) const noexcept;
  template <typename S>
  void shareOut(const std::vector<Segment<S>>& segments) noexcept {
    // Every segment at its share and one more share for the segment that is growing (old and
    // new slots held at once) stay within the budget.
    share_ = budget_ / sizeof(S) / (segments.size() + 1);
  }

  // The array that replaces the hash after useIndex(): value + 1 per number, 0 for none, in
  // blocks of 2^kBlockBits that are cleared when first written.
  static constexpr int kBlockBits = 15;
  struct Dense {
    std::unique_ptr<std::uint16_t[]> values;
    std::vector<std::uint8_t> ready;
  };
  void prefetchNumbered(State s) const noexcept;
  // The number of s for insert() and prefetch(), which a build calls from one thread: the
  // box sets' ranks met last are kept, since a search asks for the same few box sets many
  // times over (every walk keeps its state's boxes, and prefetch() comes before insert()).
  // find() may run on many threads at once and works the number out itself.
  [[nodiscard]] std::optional<std::uint64_t> numberForBuild(State s) const noexcept;
  struct RankMemo {
    std::uint64_t boxes = 0;
    std::uint64_t rank = ~std::uint64_t{0};  // ~0: not one of the index's box sets, or empty
  };
  static constexpr int kMemoBits = 7;
  mutable std::array<RankMemo, std::size_t{1} << kMemoBits> memo_{};

  std::unique_ptr<StateIndex> index_;  // after useIndex(): the array, or else the numbered hash
  std::unique_ptr<Dense> dense_;
  std::vector<Segment<Slot>> segments_;
  std::vector<Segment<NumberSlot>> numbered_;
  std::vector<Segment<std::uint32_t>> quotient_;
  std::size_t slots_ = 0;  // over all segments
  std::size_t slotBytes_ = sizeof(Slot);
  std::size_t size_ = 0;
  std::size_t budget_ = 0;
  std::size_t share_ = 0;  // with fillBudget: a segment's last size in slots
  bool fill_ = false;
};

}  // namespace quillon::search
