/** @file Makes candidate levels of one room: room, targets, backward search, chosen starts. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/Candidate.hpp"
#include "authoring/PackPlan.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/BackwardSearch.hpp"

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
  /// The same choice of starts for a room given as map rows (walls, targets and a figure
  /// cell anywhere on the floor; boxes are ignored). Nothing made, and `error` set, when the
  /// map is not a closed room.
  [[nodiscard]] static RoomResult fromMap(const PackPlan& plan, const std::vector<std::string>& rows, int room,
                                          std::string& error);
  /// One start of exactly `moves` moves for a room given as map rows, the best of up to
  /// `samples` starts of that layer (every box pushed, then the most box changes, then the
  /// most pushes per move), as a published-count candidate. `error` set when the map is not a
  /// closed room or its deepest start is shorter.
  [[nodiscard]] static RoomResult startAt(const PackPlan& plan, const std::vector<std::string>& rows, int room,
                                          int moves, std::size_t samples, std::string& error);

 private:
  static void noteSearch(const search::BackwardSearch& search, RoomResult& result);
  static void pickStarts(const PackPlan& plan, const search::SearchGrid& grid, const search::BackwardSearch& search, RoomResult& result);
};

}  // namespace quillon::authoring
