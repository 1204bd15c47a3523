/** @file The warning of the level in play: the proof's group once it has run, on a thread or in slices, its cancel
 * on a new position, and never an answer shown for a position it was not found for. */
#include <gtest/gtest.h>

#include "game/DeadlockWarning.hpp"

namespace quillon {
namespace {

using rules::Board;
using rules::Cell;

// One push right from the start leaves four boxes that no group of three gives away: only a
// search proves it lost.
const Board kStart = Board::parse({"#######", "#...$ #", "#   $ #", "# @$  #", "#  $. #", "#######"});
const std::vector<Cell> kLostGroup{{1, 4}, {2, 4}, {3, 4}, {4, 3}};

Board after(Board b, rules::Direction d) {
  EXPECT_TRUE(b.apply(d));
  return b;
}

// Checks `b` again whenever the work beside it says something, until nothing is under way.
std::vector<Cell> settled(DeadlockWarning& w, const Board& b, bool threads, const search::HintTable* table = nullptr) {
  for (;;) {
    std::vector<Cell> boxes = w.check(b, table);
    if (!w.pending()) return boxes;
    if (threads) w.wait();
    (void)w.poll();
  }
}

// A fresh level whose start is settled, then the push into the lost position: the search for
// it is under way.
Board pushIntoTheLostPosition(DeadlockWarning& w, bool threads) {
  w.start(kStart);
  EXPECT_TRUE(settled(w, kStart, threads).empty());
  const Board lost = after(kStart, rules::Direction::Right);
  EXPECT_TRUE(w.check(lost, nullptr).empty());  // the search has not run yet
  EXPECT_TRUE(w.proving());
  return lost;
}

TEST(DeadlockWarning, TheProofNamesTheLostGroupAndAWalkKeepsIt) {
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "on a thread" : "in slices");
    DeadlockWarning w(threads);
    const Board lost = pushIntoTheLostPosition(w, threads);
    EXPECT_EQ(settled(w, lost, threads), kLostGroup);
    // A walk leaves the position as the proof sees it: the answer stays, nothing runs again.
    const Board walked = after(lost, rules::Direction::Left);
    EXPECT_EQ(w.check(walked, nullptr), kLostGroup);
    EXPECT_FALSE(w.pending());
  }
}

TEST(DeadlockWarning, ANewPositionCancelsTheProofAndNeverGetsItsAnswer) {
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "on a thread" : "in slices");
    DeadlockWarning w(threads);
    const Board lost = pushIntoTheLostPosition(w, threads);
    if (threads) {
      w.wait();  // the lost position's answer is there, not yet taken
    } else {
      (void)w.poll();  // a slice of it: the shrinking is still to come
    }
    // The undo, before the answer was taken: the start can be solved and gets no warning,
    // however the work left over ends.
    for (int round = 0; w.pending() && round < 100000; ++round) {
      EXPECT_TRUE(w.check(kStart, nullptr).empty());
      if (threads) w.wait();
      (void)w.poll();
    }
    EXPECT_TRUE(w.check(kStart, nullptr).empty());
    // Pushed again, the position is proved anew.
    EXPECT_TRUE(w.check(lost, nullptr).empty());
    EXPECT_EQ(settled(w, lost, threads), kLostGroup);
  }
}

// A box on its target is part of the group here: the table's word names the boxes off target
// at once, the proof then the group, as it would have without the table.
TEST(DeadlockWarning, AReadyTableAnswersAtOnceAndTheProofNamesTheGroup) {
  const Board start = Board::parse({"#######", "#. .  #", "#$$.$##", "#  $  #", "#  @. #", "#######"});
  const auto table = search::HintTable::build(start, std::size_t{16} << 20);
  ASSERT_TRUE(table.ready());
  DeadlockWarning w(false);
  w.start(start);
  EXPECT_TRUE(settled(w, start, false, &table).empty());
  const Board lost = after(start, rules::Direction::Up);
  EXPECT_EQ(w.check(lost, &table), (std::vector<Cell>{{2, 1}, {2, 2}, {2, 4}}));
  EXPECT_EQ(settled(w, lost, false, &table), (std::vector<Cell>{{2, 1}, {2, 2}, {2, 3}, {2, 4}}));
  EXPECT_EQ(settled(w, lost, false), (std::vector<Cell>{{2, 1}, {2, 2}, {2, 3}, {2, 4}}));
  EXPECT_TRUE(w.check(start, &table).empty());
  EXPECT_FALSE(w.proving());  // the table holds it: nothing to prove
}

}  // namespace
}  // namespace quillon
