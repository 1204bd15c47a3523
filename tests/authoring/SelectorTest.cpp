/** @file The selector on a made-up pool: published slots, one level per room, rising difficulty. */
#include "authoring/Selector.hpp"

#include <gtest/gtest.h>

#include "authoring/LevelMetrics.hpp"

namespace quillon::authoring {
namespace {

PoolEntry entry(long long room, int moves, int changes, bool fixedSlot, int boxes = 2) {
  PoolEntry e;
  e.roomKey = room;
  e.level.room = static_cast<int>(room);
  e.level.moves = moves;
  e.level.pushes = moves / 2;
  e.level.boxChanges = changes;
  e.level.boxes = boxes;
  e.level.boxesPushed = boxes;
  e.level.fixedSlot = fixedSlot;
  // A map unique per entry (the selector only compares the key).
  e.canonical = std::to_string(room) + "/" + std::to_string(moves) + (fixedSlot ? "F" : "T");
  return e;
}

PackPlan smallPlan() {
  PackPlan plan;
  plan.name = "Test";
  plan.firstLevel = 1;
  plan.minBoxes = 2;
  plan.maxBoxes = 3;
  plan.minMoves = 10;
  plan.maxMoves = 100;
  plan.fixed = {{1, 27}, {58, 10}, {147, 100}};
  return plan;
}

TEST(Selector, FillsPublishedSlotsExactlyAndTheRestByRisingDifficulty) {
  std::vector<PoolEntry> pool;
  for (long long room = 0; room < 400; ++room) pool.push_back(entry(room, 20 + static_cast<int>(room % 70), 2 + static_cast<int>(room % 9), false));
  pool.push_back(entry(1000, 27, 4, true));
  pool.push_back(entry(1001, 10, 3, true));
  pool.push_back(entry(1002, 100, 8, true));
  pool.push_back(entry(1003, 100, 9, true, 4));  // too many boxes for the pack
  std::set<std::string> used;
  const auto choice = choosePack(smallPlan(), pool, {}, used);
  ASSERT_TRUE(choice.problems.empty()) << choice.problems.front();
  EXPECT_EQ(choice.slots[0]->level.moves, 27);
  EXPECT_EQ(choice.slots[57]->level.moves, 10);
  EXPECT_EQ(choice.slots[146]->roomKey, 1002);
  std::set<long long> rooms;
  double last = -1;
  for (int i = 0; i < 150; ++i) {
    ASSERT_TRUE(choice.slots[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(rooms.insert(choice.slots[static_cast<std::size_t>(i)]->roomKey).second) << "slot " << i;
    if (i == 0 || i == 57 || i == 146) continue;
    const double d = choice.slots[static_cast<std::size_t>(i)]->level.difficulty();
    EXPECT_GE(d, last) << "slot " << i;
    last = d;
  }
  EXPECT_EQ(used.size(), 150u);
}

TEST(Selector, LeavesOutRejectedAndAlreadyUsedMapsAndSaysWhatIsMissing) {
  std::vector<PoolEntry> pool;
  for (long long room = 0; room < 100; ++room) pool.push_back(entry(room, 30, 3, false));
  pool.push_back(entry(1000, 27, 4, true));
  std::set<std::string> used{pool[5].canonical};
  const std::set<std::string> rejected{pool.back().canonical};
  const auto choice = choosePack(smallPlan(), pool, rejected, used);
  // Three published slots without a candidate, and too few rooms for the rest.
  EXPECT_EQ(choice.problems.size(), 4u);
  for (const auto* e : choice.slots)
    if (e) {
      EXPECT_NE(e->roomKey, 5);
      EXPECT_NE(e->roomKey, 1000);
    }
}

TEST(Selector, APublishedSlotPrefersALevelThatPushesEveryBox) {
  std::vector<PoolEntry> pool;
  for (long long room = 0; room < 400; ++room) pool.push_back(entry(room, 30 + static_cast<int>(room % 50), 3, false));
  pool.push_back(entry(1000, 27, 4, true));
  pool.push_back(entry(1002, 100, 8, true));
  // Level 58's count: more box changes but boxes left standing, against every box pushed.
  PoolEntry standing = entry(1001, 10, 1, true, 3);
  standing.level.boxesPushed = 1;
  PoolEntry pushed = entry(1003, 10, 0, true, 3);
  pool.push_back(standing);
  pool.push_back(pushed);
  std::set<std::string> used;
  const auto choice = choosePack(smallPlan(), pool, {}, used);
  ASSERT_TRUE(choice.problems.empty()) << choice.problems.front();
  EXPECT_EQ(choice.slots[57]->roomKey, 1003);
}

TEST(Selector, ARoomFoundAgainUnderAnotherTagGivesOneLevel) {
  // One room, two starts, stored twice (a longer climb replayed the shorter one), plus the
  // same room turned a quarter and another room.
  const std::vector<std::string> first = {"#####", "#@$.#", "# $.#", "#   #", "#####"};
  const std::vector<std::string> second = {"#####", "#  .#", "#@$*#", "#   #", "#####"};
  const std::vector<std::string> turned = {"#####", "#   #", "#$$ #", "#..@#", "#####"};
  const std::vector<std::string> other = {"######", "#@$ .#", "#  $.#", "######"};
  std::vector<PoolEntry> pool;
  const auto add = [&](long long key, const std::vector<std::string>& rows) {
    PoolEntry e = entry(key, 20, 3, false);
    e.level.rows = rows;
    pool.push_back(e);
  };
  add(5, first);
  add(5, second);
  add(1000005, first);
  add(2000009, turned);
  add(3000001, other);
  mergeRepeatedRooms(pool);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(pool[i].roomKey, 5) << "entry " << i;
  EXPECT_EQ(pool[4].roomKey, 3000001);
}

}  // namespace
}  // namespace quillon::authoring
