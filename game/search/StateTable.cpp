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
  std::size_t cap = slots_.size() * 2;
  if (cap * sizeof(Slot) > budget_) {
    if (!fill_ || last_) return false;
    cap = budget_ / sizeof(Slot);
    if (cap <= slots_.size()) return false;
    last_ = true;
  }
  return rehash(cap);
}

bool StateTable::rehash(std::size_t cap) {
  std::vector<Slot> old(cap);
  old.swap(slots_);
  mask_ = cap - 1;
  for (const auto& slot : old) {
    if (!slot.used) continue;
    std::size_t i = home({slot.boxes, slot.player});
    while (slots_[i].used) i = after(i);
    slots_[i] = slot;
  }
  return true;
}

StateTable::Insert StateTable::insert(State s, std::uint32_t& value) {
  // Keep the load under 5/8 so probe runs stay short; a table filling its budget's last size
  // goes on to 7/8.
  const std::size_t load = last_ ? 7 : 5;
  if ((size_ + 1) * 8 > slots_.size() * load && (last_ || !grow())) {
    if (auto* v = find(s)) {
      value = *v;
      return Insert::Present;
    }
    return Insert::Full;
  }
  std::size_t i = home(s);
  while (slots_[i].used) {
    if (slots_[i].boxes == s.boxes && slots_[i].player == s.player) {
      value = slots_[i].value;
      return Insert::Present;
    }
    i = after(i);
  }
  slots_[i] = Slot{s.boxes, value, s.player, 1};
  ++size_;
  return Insert::Added;
}

const std::uint32_t* StateTable::find(State s) const noexcept {
  std::size_t i = home(s);
  while (slots_[i].used) {
    if (slots_[i].boxes == s.boxes && slots_[i].player == s.player) return &slots_[i].value;
    i = after(i);
  }
  return nullptr;
}

std::uint32_t* StateTable::find(State s) noexcept {
  return const_cast<std::uint32_t*>(static_cast<const StateTable*>(this)->find(s));
}

}  // namespace quillon::search
