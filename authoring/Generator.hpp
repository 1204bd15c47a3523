/** @file Makes candidate levels of one room: room, targets, backward search, chosen starts. */
#pragma once

#include <cstdint>
#include <vector>

#include "authoring/Candidate.hpp"
#include "authoring/PackPlan.hpp"

namespace quillon::authoring {

/// What one room gave.
struct RoomResult {
  int room = 0;
  bool made = false;          ///< a room and targets were accepted
  bool complete = false;      ///< the backward search ran to exhaustion
  std::size_t states = 0;
  int maxDepth = 0;
  std::vector<Candidate> candidates;
};

/// Builds room number `room` of a pack from the seed and picks its starts: the deepest
/// well-formed start below the pack's largest count, and one start for each published
/// count of the pack the room can reach. Every move count comes from the backward search,
/// so it is exact; the selector proves the chosen ones again with the forward solver.
/// The same (plan, seed, room) always gives the same result.
class Generator {
 public:
  [[nodiscard]] static RoomResult makeRoom(const PackPlan& plan, std::uint64_t seed, int room);
};

}  // namespace quillon::authoring
