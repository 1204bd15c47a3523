/** @file An open-addressing hash table from search states (box set, figure cell) to a number. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon::search {

/// A search state over the floor cells of one room: bit i of `boxes` is box cell i (in
/// SearchGrid's numbering); `player` is the figure's exact floor cell. The exact cell (not its reachable region) is
/// kept because the searches count moves, and two figure cells of one region differ in moves.
struct State {
  std::uint64_t boxes = 0;
  std::uint8_t player = 0;
  friend bool operator==(const State&, const State&) = default;
};

/// Maps states to a 32-bit value (a depth, a cost or a node index). Grows by doubling while
/// it stays under its byte budget; insert() reports a full table instead of growing past it,
/// so a search can stop with a clear answer rather than be killed for memory.
class StateTable {
 public:
  explicit StateTable(std::size_t byteBudget, std::size_t initialCapacity = 1u << 16);

  /// From now on the table keeps under `byteBudget` (if that is less than its budget) and,
  /// when doubling would pass it, grows once more to the largest size it holds (not a power of
  /// two) and fills that to 7/8 before reporting a full table. Slot order then differs from a
  /// table that only doubles, so callers whose output depends on forEach() order (the level
  /// generator) leave it off.
  void fillBudget(std::size_t byteBudget) noexcept {
    fill_ = true;
    if (byteBudget < budget_) budget_ = byteBudget;
  }

  enum class Insert { Added, Present, Full };

  /// Adds the state with the value unless present; `value` is then set to the stored one.
  Insert insert(State s, std::uint32_t& value);
  /// Starts fetching the slot where `s` would be looked for, so that an insert or a find of it
  /// soon after need not wait on memory.
  void prefetch(State s) const noexcept { __builtin_prefetch(&slots_[home(s)]); }
  /// The stored value, or nullptr.
  [[nodiscard]] const std::uint32_t* find(State s) const noexcept;
  [[nodiscard]] std::uint32_t* find(State s) noexcept;

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] std::size_t bytes() const noexcept { return slots_.size() * sizeof(Slot); }

  /// Calls f(state, value) for every entry, in slot order (deterministic for a given
  /// insertion order).
  template <typename F>
  void forEach(F&& f) const {
    for (const auto& slot : slots_)
      if (slot.used) f(State{slot.boxes, slot.player}, slot.value);
  }

 private:
  struct Slot {
    std::uint64_t boxes = 0;
    std::uint32_t value = 0;
    std::uint8_t player = 0;
    std::uint8_t used = 0;
  };
  // 64 bits whatever size_t is: the browser build's size_t has 32, and the top half picks the
  // slot of a table whose size is not a power of two.
  [[nodiscard]] static std::uint64_t hash(State s) noexcept {
    std::uint64_t h =
        s.boxes * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(s.player) + 1) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
  }
  bool grow();
  // A size that is not a power of two (under 2^32 slots) maps the hash's top half by
  // multiplying, which costs far less than a division.
  [[nodiscard]] std::size_t home(State s) const noexcept {
    return fill_ ? static_cast<std::size_t>(((hash(s) >> 32) * slots_.size()) >> 32)
                 : static_cast<std::size_t>(hash(s)) & mask_;
  }
  [[nodiscard]] std::size_t after(std::size_t i) const noexcept {
    return fill_ ? (i + 1 == slots_.size() ? 0 : i + 1) : (i + 1) & mask_;
  }
  bool rehash(std::size_t capacity);

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
  std::size_t budget_ = 0;
  bool fill_ = false;
  bool last_ = false;  // grown to the budget's last size: no further growth
};

}  // namespace quillon::search
