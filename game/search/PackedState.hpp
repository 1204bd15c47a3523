/** @file A search state in 12 bytes, for the long lists a search keeps beside its table. */
#pragma once

#include <cstdint>

#include "game/search/State.hpp"

namespace quillon::search {

/// A state in 12 bytes instead of 16, for the long lists a search keeps beside its table
/// (the backward search's frontiers).
class PackedState {
 public:
  PackedState() = default;
  explicit PackedState(State s) noexcept
      : lo_(static_cast<std::uint32_t>(s.boxes)), hi_(static_cast<std::uint32_t>(s.boxes >> 32)), player_(s.player) {}
  [[nodiscard]] State state() const noexcept {
    return {std::uint64_t{hi_} << 32 | lo_, static_cast<std::uint8_t>(player_)};
  }

 private:
  std::uint32_t lo_ = 0, hi_ = 0, player_ = 0;
};

}  // namespace quillon::search
