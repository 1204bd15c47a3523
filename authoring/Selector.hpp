/** @file Fills the 150 slots of each pack from the candidates, deterministically. */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "authoring/Candidate.hpp"
#include "authoring/PackPlan.hpp"

namespace quillon::authoring {

/// A candidate with the identity the selector needs: which room of which work file.
struct PoolEntry {
  Candidate level;
  long long roomKey = 0;  ///< one per room (walls and targets) over all work files of a pack
  std::string canonical;  ///< canonicalMap(level.rows)
};

/// A room found again by another run (a longer climb that replays a shorter one gives the
/// same room under another tag) is still one room: every entry whose walls and targets match
/// up to rotation and mirroring takes the smallest key among them.
void mergeRepeatedRooms(std::vector<PoolEntry>& pool);

/// The chosen level of every slot of one pack (index 0 = the pack's first level).
struct PackChoice {
  std::vector<const PoolEntry*> slots;
  std::vector<std::string> problems;  ///< slots left empty, and why
};

/// Chooses a pack's levels:
///  - each published slot takes, among the candidates with exactly its count and a box
///    count of the pack, the one with the most box changes (well-formed ones first, then
///    ones that push every box);
///    the slots with the fewest fitting candidates choose first;
///  - the other slots take one candidate per room whose count lies strictly between the
///    pack's smallest and largest; sorted by the difficulty measure, the pool is sampled at
///    even steps of rank, so difficulty rises through the pack from its easiest to its
///    hardest candidates;
///  - no room gives two levels, and no map repeats one already taken (in `usedMaps`, which
///    it extends, so the five packs share it), up to rotation and mirroring;
///  - `rejected` holds canonical maps to leave out (for example, ones whose proof failed).
/// With `nearestForMissing`, a published slot without an exact candidate takes the one with
/// the nearest count (the problem is still reported). The same pool gives the same choice.
[[nodiscard]] PackChoice choosePack(const PackPlan& plan, const std::vector<PoolEntry>& pool,
                                    const std::set<std::string>& rejected, std::set<std::string>& usedMaps,
                                    bool nearestForMissing = false);

}  // namespace quillon::authoring
