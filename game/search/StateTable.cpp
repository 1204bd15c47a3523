/** @file The search states' hash table: linear probing, power-of-two capacity, byte budget. */
#include "game/search/StateTable.hpp"

#include <bit>

namespace quillon::search {

StateTable::StateTable(std::size_t byteBudget, std::size_t initialCapacity) : budget_(byteBudget) {
  std::size_t cap = std::bit_ceil(initialCapacity < 16 ? std::size_t{16} : initialCapacity);
  while (cap > 16 && cap * sizeof(Slot) > budget_) cap /= 2;
  slots_.resize(cap);
  mask_ = cap - 1;
}

bool StateTable::grow() {
  const std::size_t cap = slots_.size() * 2;
  if (cap * sizeof(Slot) > budget_) return false;
  std::vector<Slot> old(cap);
  old.swap(slots_);
  mask_ = cap - 1;
  for (const auto& slot : old) {
    if (!slot.used) continue;
    std::size_t i = hash({slot.boxes, slot.player}) & mask_;
    while (slots_[i].used) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
  return true;
}

StateTable::Insert StateTable::insert(State s, std::uint32_t& value) {
  // Keep the load under 5/8 so probe runs stay short.
  if ((size_ + 1) * 8 > slots_.size() * 5 && !grow()) {
    if (auto* v = find(s)) {
      value = *v;
      return Insert::Present;
    }
    return Insert::Full;
  }
  std::size_t i = hash(s) & mask_;
  while (slots_[i].used) {
    if (slots_[i].boxes == s.boxes && slots_[i].player == s.player) {
      value = slots_[i].value;
      return Insert::Present;
    }
    i = (i + 1) & mask_;
  }
  slots_[i] = Slot{s.boxes, value, s.player, 1};
  ++size_;
  return Insert::Added;
}

const std::uint32_t* StateTable::find(State s) const noexcept {
  std::size_t i = hash(s) & mask_;
  while (slots_[i].used) {
    if (slots_[i].boxes == s.boxes && slots_[i].player == s.player) return &slots_[i].value;
    i = (i + 1) & mask_;
  }
  return nullptr;
}

std::uint32_t* StateTable::find(State s) noexcept {
  return const_cast<std::uint32_t*>(static_cast<const StateTable*>(this)->find(s));
}

}  // namespace quillon::search
