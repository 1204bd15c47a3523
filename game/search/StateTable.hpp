/** @file An open-addressing hash table from search states (box set, figure cell) to a number. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/search/State.hpp"
#include "game/search/StateIndex.hpp"

namespace quillon::search {

/// Maps states to a value under 2^26 (a depth, a cost or a node index) in 12 bytes a slot.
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
  static constexpr std::uint32_t kMaxValue = (std::uint32_t{1} << 26) - 2;

  explicit StateTable(std::size_t byteBudget, std::size_t initialCapacity = 1u << 16);

  /// From now on the table keeps under `byteBudget` (if that is less than its budget) and,
  /// when doubling a segment would pass its share of it, grows that segment once more to its
  /// share (not a power of two) and fills that to 7/8 before reporting a full table. Slot
  /// order then differs from a table that only doubles, so callers whose output depends on
  /// forEach() order (the level generator) leave it off.
  void fillBudget(std::size_t byteBudget) noexcept;

  /// On an empty table: from now on keeps one 16-bit value (under 2^16 - 1) per number of
  /// `index` in a plain array instead of the hash, when that array takes at most `maxBytes`;
  /// returns whether it does. No key is kept, so a room whose every state is numbered in a
  /// few tens of millions holds all of them in 2 bytes each. The array's blocks are cleared
  /// as they are first written, so taking it costs no pass over it. A room with fewer numbers
  /// than the hash has slots keeps the hash. insert() of a state the
  /// index has no number for reports a full table; forEach() then goes in number order.
  bool useIndex(const StateIndex& index, std::size_t maxBytes);

  enum class Insert { Added, Present, Full };

  /// Adds the state with the value unless present; `value` is then set to the stored one.
  Insert insert(State s, std::uint32_t& value);
  /// Starts fetching the slot where `s` would be looked for, so that an insert or a find of it
  /// soon after need not wait on memory.
  void prefetch(State s) const noexcept {
    if (dense_) return prefetchDense(s);
    const auto h = hash(s);
    const auto& slots = segments_[segmentOf(h)].slots;
    __builtin_prefetch(&slots[home(h, slots.size())]);
  }
  /// The stored value, or nothing.
  [[nodiscard]] std::optional<std::uint32_t> find(State s) const noexcept;

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  /// Segments the slots are split into (fixed at construction).
  [[nodiscard]] std::size_t segments() const noexcept { return segments_.size(); }
  [[nodiscard]] std::size_t bytes() const noexcept;

  /// Calls f(state, value) for every entry, in slot order (deterministic for a given
  /// insertion order).
  template <typename F>
  void forEach(F&& f) const {
    if (dense_) {
      for (std::uint64_t n = 0; n < dense_->index.count(); ++n) {
        if (!dense_->ready[n >> kBlockBits]) {
          n |= (std::uint64_t{1} << kBlockBits) - 1;
          continue;
        }
        if (const auto v = dense_->values[n]) f(dense_->index.state(n), std::uint32_t{v} - 1u);
      }
      return;
    }
    for (const auto& seg : segments_)
      for (const auto& slot : seg.slots)
        if (slot.meta) f(slot.state(), slot.value());
  }

 private:
  // The box set in two halves (so a slot needs only 4-byte alignment) and, in `meta`, the
  // figure cell in the low 6 bits and value + 1 above them: 0 marks a free slot.
  struct Slot {
    std::uint32_t lo = 0, hi = 0, meta = 0;
    [[nodiscard]] State state() const noexcept {
      return {std::uint64_t{hi} << 32 | lo, static_cast<std::uint8_t>(meta & 63)};
    }
    [[nodiscard]] std::uint32_t value() const noexcept { return (meta >> 6) - 1; }
    [[nodiscard]] bool holds(State s) const noexcept {
      return meta && (meta & 63) == s.player && lo == static_cast<std::uint32_t>(s.boxes) &&
             hi == static_cast<std::uint32_t>(s.boxes >> 32);
    }
  };
  struct Segment {
    std::vector<Slot> slots;
    std::size_t used = 0;
    bool last = false;  // grown to its share of the budget: no further growth
  };
  // 64 bits whatever size_t is: the browser build's size_t has 32. The top kSegmentBits pick
  // the segment, the 32 bits below them the home slot within it.
  static constexpr int kSegmentBits = 10;
  [[nodiscard]] static std::uint64_t hash(State s) noexcept {
    std::uint64_t h =
        s.boxes * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(s.player) + 1) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
  }
  [[nodiscard]] std::size_t segmentOf(std::uint64_t h) const noexcept {
    return static_cast<std::size_t>(h >> (64 - kSegmentBits)) & (segments_.size() - 1);
  }
  // Multiplying maps onto any size, a power of two or not, for far less than a division.
  [[nodiscard]] static std::size_t home(std::uint64_t h, std::size_t size) noexcept {
    return static_cast<std::size_t>((((h >> (32 - kSegmentBits)) & 0xFFFFFFFFu) * size) >> 32);
  }
  // The slot holding s, else the free slot where it would go.
  [[nodiscard]] static std::size_t probe(const std::vector<Slot>& slots, std::uint64_t h, State s) noexcept;
  bool grow(Segment& seg);

  // The array that replaces the hash after useIndex(): value + 1 per number, 0 for none, in
  // blocks of 2^kBlockBits that are cleared when first written.
  static constexpr int kBlockBits = 15;
  struct Dense {
    StateIndex index;
    std::unique_ptr<std::uint16_t[]> values;
    std::vector<std::uint8_t> ready;
  };
  void prefetchDense(State s) const noexcept;

  std::unique_ptr<Dense> dense_;
  std::vector<Segment> segments_;
  std::size_t slots_ = 0;  // over all segments
  std::size_t size_ = 0;
  std::size_t budget_ = 0;
  std::size_t share_ = 0;  // with fillBudget: a segment's last size in slots
  bool fill_ = false;
};

}  // namespace quillon::search
