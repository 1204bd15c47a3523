/** @file A search state: the box set and the figure's cell over the floor cells of one room. */
#pragma once

#include <cstdint>

namespace quillon::search {

/// A search state over the floor cells of one room: bit i of `boxes` is box cell i (in
/// SearchGrid's numbering); `player` is the figure's exact floor cell. The exact cell (not its
/// reachable region) is kept because the searches count moves, and two figure cells of one
/// region differ in moves.
struct State {
  std::uint64_t boxes = 0;
  std::uint8_t player = 0;
  friend bool operator==(const State&, const State&) = default;
};

}  // namespace quillon::search
