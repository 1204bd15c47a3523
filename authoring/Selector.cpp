/** @file The selector: published slots first, then an even sample of the rest by difficulty. */
#include "authoring/Selector.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "authoring/LevelMetrics.hpp"

namespace quillon::authoring {

namespace {
// Fills a pack's 150 slots from a pool of candidates in two passes. The published slots choose
// first, by exact move count; what is left is cut to one candidate per room, sorted by difficulty
// and sampled evenly over the open slots. Both passes record what they take in the same sets of
// used rooms and maps, so an earlier choice narrows the later ones. mergeRepeatedRooms rewrites
// the room keys that choosePack relies on, so it has to run before it to have an effect.
bool boxesFit(const PackPlan& plan, const Candidate& c) { return c.boxes >= plan.minBoxes && c.boxes <= plan.maxBoxes; }

// Better first: well-formed, every box pushed, more box changes, more pushes per move, then a
// fixed order.
bool better(const PoolEntry* a, const PoolEntry* b) {
  const auto key = [](const PoolEntry* e) {
    // Compared from left to right, so a later value counts only when the earlier ones tie. The
    // last is in whole thousandths: 30 pushes in 80 moves give 375.
    return std::tuple(e->level.wellFormed(), e->level.boxesPushed == e->level.boxes, e->level.boxChanges,
                      e->level.pushes * 1000 / std::max(1, e->level.moves));
  };
  if (key(a) != key(b)) return key(a) > key(b);
  if (a->roomKey != b->roomKey) return a->roomKey < b->roomKey;
  return a->canonical < b->canonical;
}
}  // namespace

// Two passes, because the smallest key of a room is known only after the whole pool is seen:
// entries of one room with keys 7, 3 and 9 all end with 3.
void mergeRepeatedRooms(std::vector<PoolEntry>& pool) {
  std::map<std::string, long long> firstKey;
  for (const auto& e : pool) {
    const auto [it, fresh] = firstKey.emplace(canonicalRoom(e.level.rows), e.roomKey);
    if (!fresh) it->second = std::min(it->second, e.roomKey);
  }
  for (auto& e : pool) e.roomKey = firstKey[canonicalRoom(e.level.rows)];
}

PackChoice choosePack(const PackPlan& plan, const std::vector<PoolEntry>& pool, const std::set<std::string>& rejected,
                      std::set<std::string>& usedMaps, bool nearestForMissing) {
  PackChoice choice;
  // Slots point into `pool`, so the pool must outlive the choice and not be resized meanwhile.
  choice.slots.assign(150, nullptr);
  std::set<long long> usedRooms;
  const auto free = [&](const PoolEntry& e) {
    return boxesFit(plan, e.level) && !usedRooms.count(e.roomKey) && !usedMaps.count(e.canonical) &&
           !rejected.count(e.canonical);
  };
  const auto take = [&](int slot, const PoolEntry* e) {
    choice.slots[static_cast<std::size_t>(slot)] = e;
    usedRooms.insert(e->roomKey);
    usedMaps.insert(e->canonical);
  };

  // Published slots, scarcest first.
  std::vector<std::pair<int, int>> fixed(plan.fixed.begin(), plan.fixed.end());
  std::map<int, int> supply;
  for (const auto& e : pool)
    if (boxesFit(plan, e.level)) ++supply[e.level.moves];
  // A slot with many candidates could otherwise use up the room that holds another slot's only
  // match. Equal supplies keep their order from the plan.
  std::stable_sort(fixed.begin(), fixed.end(),
                   [&](const auto& a, const auto& b) { return supply[a.second] < supply[b.second]; });
  for (const auto& [level, moves] : fixed) {
    const PoolEntry* best = nullptr;
    for (const auto& e : pool)
      if (e.level.moves == moves && free(e) && (!best || better(&e, best))) best = &e;
    if (!best) {
      choice.problems.push_back("level " + std::to_string(level) + ": no candidate with " + std::to_string(moves) + " moves");
      if (nearestForMissing)
        for (const auto& e : pool) {
          if (!free(e)) continue;
          const int gap = std::abs(e.level.moves - moves);
          // For 50 wanted moves, candidates with 48 and 52 are equally near, and better() decides.
          if (!best || gap < std::abs(best->level.moves - moves) ||
              (gap == std::abs(best->level.moves - moves) && better(&e, best)))
            best = &e;
        }
    }
    // A slot still empty here counts as open below and can be filled from the general sample.
    if (best) take(level - plan.firstLevel, best);
  }

  // The rest: one deepest start per room, strictly inside the pack's range.
  std::map<long long, const PoolEntry*> perRoom;
  for (const auto& e : pool) {
    if (e.level.fixedSlot || !e.level.wellFormed() || !free(e)) continue;
    // Limits of 20 and 90 moves, for example, admit 21 to 89.
    if (e.level.moves <= plan.minMoves || e.level.moves >= plan.maxMoves) continue;
    auto& slot = perRoom[e.roomKey];
    if (!slot || better(&e, slot)) slot = &e;
  }
  std::vector<const PoolEntry*> general;
  for (const auto& [room, e] : perRoom) general.push_back(e);
  std::sort(general.begin(), general.end(), [](const PoolEntry* a, const PoolEntry* b) {
    if (a->level.difficulty() != b->level.difficulty()) return a->level.difficulty() < b->level.difficulty();
    if (a->level.moves != b->level.moves) return a->level.moves < b->level.moves;
    return a->canonical < b->canonical;
  });
  // Two rooms can still give the same map; drop the later copy.
  std::set<std::string> seen;
  std::vector<const PoolEntry*> unique;
  for (const auto* e : general)
    if (seen.insert(e->canonical).second) unique.push_back(e);

  std::vector<int> open;
  for (int i = 0; i < 150; ++i)
    if (!choice.slots[static_cast<std::size_t>(i)]) open.push_back(i);
  const std::size_t need = open.size(), have = unique.size();
  if (have < need) {
    choice.problems.push_back(plan.name + ": " + std::to_string(have) + " candidates for " + std::to_string(need) +
                              " open slots");
  }
  for (std::size_t k = 0; k < need && k < have; ++k) {
    // With 11 candidates for 5 slots the ranks are 0, 2, 5, 7 and 10, so both the easiest and the
    // hardest are used. More candidates than slots means steps above one, so no rank repeats. With
    // too few, they fill the first open slots in order and the rest stay null.
    const std::size_t rank = need <= 1 ? 0 : (have <= need ? k : k * (have - 1) / (need - 1));
    take(open[k], unique[rank]);
  }
  return choice;
}

}  // namespace quillon::authoring
