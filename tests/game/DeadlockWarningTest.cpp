/** @file The warning of the level in play: the proof's group once it has run, on a thread or in slices, its cancel
 * on a new position, and never an answer shown for a position it was not found for. */
#include <random>

#include <gtest/gtest.h>

#include "game/DeadlockWarning.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintAsk.hpp"
#include "tests/game/search/ShippedLevels.hpp"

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

// A hint asked while the warning's tables are still being built takes part in that build (on a
// thread it helps and waits, in slices it does a share each slice) and answers as a hint with
// its own tables does; the warning then has the same tables, built once.
TEST(DeadlockWarning, AHintDuringTheTablesBuildSharesItAndGivesTheSameAnswer) {
  const Board lost = after(kStart, rules::Direction::Right);
  const Board solvable = after(kStart, rules::Direction::Down);
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "on a thread" : "in slices");
    for (const Board& b : {lost, solvable}) {
      const search::HintAnswer own = search::Hint().ask(b);
      DeadlockWarning w(threads);
      w.start(kStart);
      search::Hint hint;
      hint.useLostProof(w.sharedProof());
      ASSERT_TRUE(threads || !w.sharedProof()->ready());
      search::HintAsk q(hint, b, {}, false);
      int slices = 0;
      while (!q.advance(threads ? engine::SlicedTask<int>::kWhole : search::HintAsk::kFrameSlice)) {
        ++slices;
        if (slices % 2 == 0) (void)w.poll();  // the warning's slices share the build
      }
      EXPECT_EQ(q.answer().verdict, own.verdict) << q.answer().message;
      EXPECT_EQ(q.answer().movesLeft, own.movesLeft);
      const auto tables = w.sharedProof()->ready();
      ASSERT_TRUE(tables);
      EXPECT_EQ(w.sharedProof()->build(1), tables);
      EXPECT_EQ(settled(w, lost, threads), kLostGroup);
    }
  }
}

// What one of the two proved the other takes: a lost board the warning proved is kept for the
// hint, and a verdict kept by the hint spares the warning its proof. A planted (false) verdict
// shows where the kept one is used.
TEST(DeadlockWarning, SharesItsVerdictsWithTheHint) {
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "on a thread" : "in slices");
    DeadlockWarning w(threads);
    const Board lost = pushIntoTheLostPosition(w, threads);
    EXPECT_EQ(settled(w, lost, threads), kLostGroup);
    const auto proof = w.sharedProof()->ready();
    ASSERT_TRUE(proof);
    const auto kept = w.sharedProof()->find(*proof, *proof->stateOf(lost));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->verdict, search::LostProof::Verdict::Lost);
    // Kept as solvable, the lost board is not proved again and gets no warning.
    DeadlockWarning again(threads);
    again.start(kStart);
    EXPECT_TRUE(settled(again, kStart, threads).empty());
    const auto tables = again.sharedProof()->ready();
    ASSERT_TRUE(tables);
    again.sharedProof()->keep(*tables, *tables->stateOf(lost), {search::LostProof::Verdict::Solvable});
    EXPECT_TRUE(again.check(lost, nullptr).empty());
    EXPECT_FALSE(again.proving());
    // The board beside it, not kept, is proved as before.
    const Board walkedThenPushed = after(after(kStart, rules::Direction::Down), rules::Direction::Right);
    (void)again.check(walkedThenPushed, nullptr);
    EXPECT_EQ(again.proving(), !tables->culprits(*tables->stateOf(walkedThenPushed)));
  }
}

// The same on a real level whose tables take many slices (604, among the slowest to build):
// lost positions of random play asked in slices while the warning's slices build the tables
// too, and on a thread while the warning's thread builds them.
TEST(DeadlockWarning, AHintDuringARealLevelsTablesBuildGivesTheSameAnswer) {
  const Board level = search::testing::shippedLevels()[603].board();
  const search::LostProof own(level);
  std::mt19937 rng(12);
  std::vector<Board> lost;
  for (int walk = 0; walk < 100 && lost.size() < 3; ++walk) {
    const Board b = search::testing::randomWalk(level, 40, rng);
    if (own.prove(*own.stateOf(b), 4096) == search::LostProof::Verdict::Lost) lost.push_back(b);
  }
  ASSERT_EQ(lost.size(), 3u);
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "on a thread" : "in slices");
    for (const Board& b : lost) {
      DeadlockWarning w(threads);
      w.start(level);
      search::Hint hint;
      hint.useLostProof(w.sharedProof());
      search::HintAsk q(hint, b, {}, false);
      int slices = 0;
      while (!q.advance(threads ? engine::SlicedTask<int>::kWhole : search::HintAsk::kFrameSlice)) {
        ++slices;
        (void)w.poll();
      }
      EXPECT_EQ(q.answer().verdict, search::HintAnswer::Verdict::Unsolvable) << q.answer().message;
      EXPECT_TRUE(threads || slices > 1) << "the tables took one slice";
      const auto tables = w.sharedProof()->ready();
      ASSERT_TRUE(tables);
      w.wait();
      (void)w.poll();
      EXPECT_EQ(w.sharedProof()->build(1), tables);  // built once, for both
    }
  }
}

}  // namespace
}  // namespace quillon
