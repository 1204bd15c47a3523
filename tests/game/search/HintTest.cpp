/** @file The hint table and the hint: exact distances, following hints solves, budgets, stops, and the forward answer
 * agreeing. */
#include <random>

#include <gtest/gtest.h>

#include "game/search/Hint.hpp"
#include "game/search/HintAsk.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/Solver.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;

constexpr std::size_t kTestBytes = std::size_t{64} << 20;

// Rows of "push down then along": 5 moves; pushing the box up first leaves it on the top wall.
const std::vector<std::string> kSmall{"#####", "#@  #", "# $ #", "#  .#", "#####"};

std::shared_ptr<const HintTable> tableOf(const Board& level, std::size_t bytes = kTestBytes) {
  return std::make_shared<const HintTable>(HintTable::build(level, bytes));
}

// Follows hints until the board is solved and checks that each step is legal, says rightly
// whether it pushes, and that the count falls by one each time.
void followToTheEnd(const Hint& hint, Board b, const std::string& what) {
  auto a = hint.ask(b);
  ASSERT_EQ(a.verdict, HintAnswer::Verdict::Solvable) << what << ": " << a.message;
  for (int left = a.movesLeft; left > 0; --left) {
    ASSERT_TRUE(a.next) << what;
    const auto taken = b.apply(a.next->direction);
    ASSERT_TRUE(taken) << what << ": the hinted step is blocked";
    EXPECT_EQ(taken->push, a.next->push) << what;
    a = hint.ask(b);
    ASSERT_EQ(a.movesLeft, left - 1) << what;
  }
  EXPECT_TRUE(b.solved()) << what;
  EXPECT_FALSE(a.next) << what;
}

TEST(HintTable, GivesTheProvedDistanceAndFollowingItSolves) {
  const Board level = Board::parse(kSmall);
  const auto table = tableOf(level);
  ASSERT_TRUE(table->ready()) << table->message();
  ASSERT_TRUE(table->lookup(level));
  EXPECT_EQ(table->lookup(level)->movesLeft, 5);
  Hint hint;
  hint.useTable(table);
  EXPECT_EQ(hint.ask(level).source, HintAnswer::Source::Table);
  followToTheEnd(hint, level, "small room");
}

TEST(HintTable, SaysWhyThereIsNoTable) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::size_t bytes;
    HintTable::Status status;
  } cases[] = {
      {"open outline", {"#####", "#@$. ", "#####"}, kTestBytes, HintTable::Status::NotSearchable},
      {"spare box", {"######", "#@$$.#", "######"}, kTestBytes, HintTable::Status::NotSearchable},
      {"no figure", {"#####", "# $.#", "#####"}, kTestBytes, HintTable::Status::NotSearchable},
      {"budget too small",
       {"#########", "#@ $  . #", "# $  .  #", "#  $  . #", "#########"},
       4096,
       HintTable::Status::OverBudget},
  };
  for (const auto& c : cases) {
    const auto t = HintTable::build(Board::parse(c.rows), c.bytes);
    EXPECT_EQ(t.status(), c.status) << c.name << ": " << t.message();
    EXPECT_FALSE(t.message().empty()) << c.name;
    EXPECT_FALSE(t.lookup(Board::parse(c.rows))) << c.name;
  }
}

TEST(HintTable, AStopRequestEndsTheBuild) {
  std::stop_source stop;
  stop.request_stop();
  const auto t = HintTable::build(testing::shippedLevels()[700].board(), kTestBytes, stop.get_token());
  EXPECT_EQ(t.status(), HintTable::Status::Cancelled) << t.message();
  EXPECT_FALSE(t.ready());
}

TEST(Hint, AForwardAnswerAgreesWithTheTableOnRealLevels) {
  std::mt19937 rng(99);
  const auto& levels = testing::shippedLevels();
  int tables = 0;
  for (int n = 1; n <= 150; n += 10) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto table = tableOf(level);
    if (!table->ready()) continue;
    ++tables;
    Hint byTable, byForward;
    byTable.useTable(table);
    for (int trial = 0; trial < 6; ++trial) {
      const Board now = testing::randomWalk(level, 30, rng);
      const auto t = byTable.ask(now), f = byForward.ask(now);
      EXPECT_EQ(t.source, HintAnswer::Source::Table);
      EXPECT_EQ(f.source, HintAnswer::Source::Forward);
      ASSERT_EQ(t.verdict, f.verdict) << "level " << n << ": " << t.message << " / " << f.message;
      EXPECT_EQ(t.movesLeft, f.movesLeft) << "level " << n;
      if (t.verdict == HintAnswer::Verdict::Solvable && trial == 0)
        followToTheEnd(byTable, now, "level " + std::to_string(n));
    }
  }
  EXPECT_GT(tables, 0);  // the entrance levels' tables fit the test budget
}

// The positions a level's stored solution passes through are answered from it, without a
// table or a search, and the answer is the exact distance: checked against the forward search
// on every position of short solutions and a few of long ones.
TEST(Hint, TheStoredSolutionAnswersItsPositionsExactly) {
  const auto& levels = testing::shippedLevels();
  for (const int n : {1, 31, 158, 230, 301, 597, 726}) {
    const auto& block = levels[static_cast<std::size_t>(n - 1)];
    const Board start = block.board();
    Hint stored, searched;
    stored.useSolution(start, block.solution);
    ASSERT_GT(stored.storedMoves(), 0u) << "level " << n;
    const auto steps = Board(start).play(block.solution);
    ASSERT_TRUE(steps);
    const std::size_t length = steps->size();
    EXPECT_EQ(stored.storedMoves(), length);
    // Short solutions position by position; long ones where the forward search is quick.
    const bool everyOne = length <= 60;
    Board now = start;
    for (std::size_t k = 0; k < length; ++k) {
      const auto a = stored.ask(now);
      ASSERT_EQ(a.source, HintAnswer::Source::Stored) << "level " << n << " after " << k;
      ASSERT_EQ(a.verdict, HintAnswer::Verdict::Solvable);
      EXPECT_EQ(a.movesLeft, static_cast<int>(length - k)) << "level " << n << " after " << k;
      ASSERT_TRUE(a.next);
      EXPECT_EQ(a.next->direction, (*steps)[k].direction);
      EXPECT_EQ(a.next->push, (*steps)[k].push);
      if (everyOne || length - k <= 40) {
        const auto f = searched.ask(now);
        EXPECT_EQ(f.movesLeft, a.movesLeft) << "level " << n << " after " << k << ": " << f.message;
      }
      ASSERT_TRUE(now.apply((*steps)[k].direction));
    }
    EXPECT_TRUE(now.solved());
    EXPECT_NE(stored.ask(now).source, HintAnswer::Source::Stored) << "a solved board is the search's";
  }
}

TEST(Hint, TheStoredSolutionAnswersNothingElse) {
  const auto& block = testing::shippedLevels()[0];
  const Board start = block.board();
  struct Case {
    const char* name;
    std::string letters;
    bool taken;
  };
  const std::string blocked = "uuuuuuuuuuuuuuuu";
  const std::string unsolved = block.solution.substr(0, block.solution.size() / 2);
  for (const Case& c : {Case{"the level's own", block.solution, true}, Case{"a blocked letter", blocked, false},
                        Case{"one that stops short", unsolved, false}, Case{"none", "", false}}) {
    Hint hint;
    hint.useSolution(start, c.letters);
    EXPECT_EQ(hint.storedMoves() > 0, c.taken) << c.name;
    EXPECT_EQ(hint.ask(start).source == HintAnswer::Source::Stored, c.taken) << c.name;
  }
  // A position off the path goes to the search, and a table keeps its own answers.
  Hint hint;
  hint.useSolution(start, block.solution);
  std::mt19937 rng(5);
  Board off = start;
  bool left = false;
  for (int tries = 0; tries < 50 && !left; ++tries) {
    off = testing::randomWalk(start, 4, rng);
    left = hint.ask(off).source != HintAnswer::Source::Stored;
  }
  ASSERT_TRUE(left) << "a few random steps leave level 1's solution";
  EXPECT_EQ(hint.ask(off).source, HintAnswer::Source::Forward);
  hint.useTable(tableOf(start));
  EXPECT_EQ(hint.ask(start).source, HintAnswer::Source::Table);
}

// A table that gave up over its budget keeps the positions near the end; hints from the
// others come from the forward search stopping on them. Both must be the exact distances, and
// the positions it cannot hold because they are lost must be answered lost.
TEST(Hint, AGivenUpTableStillGivesProvedAnswers) {
  std::mt19937 rng(3);
  const auto& levels = testing::shippedLevels();
  int compared = 0;
  for (int n = 160; n <= 300; n += 20) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto full = tableOf(level);
    const auto cut = tableOf(level, full->bytes() / 8);
    if (!full->ready() || cut->status() != HintTable::Status::OverBudget) continue;
    EXPECT_GE(cut->finishedDepth(), 0) << cut->message();
    Hint exact, partial;
    exact.useTable(full);
    partial.useTable(cut);
    for (int trial = 0; trial < 5; ++trial) {
      const Board now = testing::randomWalk(level, 20, rng);
      const auto e = exact.ask(now);
      const auto p = partial.ask(now);
      // A lost one is proved lost too (by the lost-position proof, else the forward search).
      ASSERT_EQ(p.verdict, e.verdict) << "level " << n << ": " << p.message;
      if (e.verdict != HintAnswer::Verdict::Solvable) continue;
      EXPECT_EQ(p.movesLeft, e.movesLeft) << "level " << n;
      ++compared;
      if (trial == 0) followToTheEnd(partial, now, "level " + std::to_string(n));
    }
  }
  EXPECT_GT(compared, 0);
}

// Real positions of random play on level 604 outside a kept table, each answered at another
// stage of the hint: the hint gives what the forward search towards the table alone gives
// (the same verdict and count), and a solvable one's move leads to a position one move nearer.
// Asked in slices the answer is the same.
TEST(Hint, EveryStageGivesTheForwardSearchsAnswerOnRealPositions) {
  const Board level = testing::shippedLevels()[603].board();
  const auto table = tableOf(level, std::size_t{24} << 20);
  ASSERT_EQ(table->status(), HintTable::Status::OverBudget) << table->message();
  using V = HintAnswer::Verdict;
  struct Case {
    const char* name;
    const char* moves;  // from the level's start
    V verdict;
  } cases[] = {
      {"lost: the short lost-position search proves it", "duRduulrRurrrduuur", V::Unsolvable},
      {"lost: only the longer lost-position search, after the forward run, proves it",
       "drUludrldudrurllrrruulDLrlrrdudLrlLuddlrudlrlrud", V::Unsolvable},
      {"solvable: the short search cannot tell, the first forward run answers", "udurRuuUlrdullldrlrud", V::Solvable},
      {"solvable: neither the short search nor the first forward run settles it", "drUrrlldurrlruurllu", V::Solvable},
  };
  const Hint hint = [&] {
    Hint h;
    h.useTable(table);
    return h;
  }();
  const auto forwardOnly = [&](const Board& b) { return table->forwardProof(b, std::size_t{64} << 20); };
  for (const auto& c : cases) {
    const Board now = [&] {
      Board b = level;
      EXPECT_TRUE(b.play(c.moves)) << c.name;
      return b;
    }();
    ASSERT_FALSE(table->partialLookup(now)) << c.name;
    const auto a = hint.ask(now);
    ASSERT_EQ(a.verdict, c.verdict) << c.name << ": " << a.message;
    const SolveResult f = forwardOnly(now);
    ASSERT_EQ(f.status, c.verdict == V::Solvable ? SolveResult::Status::Solved : SolveResult::Status::Unsolvable)
        << c.name;
    HintAsk sliced(hint, now, {}, false);
    while (!sliced.advance(HintAsk::kFrameSlice)) {
    }
    EXPECT_EQ(sliced.answer().verdict, a.verdict) << c.name;
    EXPECT_EQ(sliced.answer().movesLeft, a.movesLeft) << c.name;
    if (c.verdict != V::Solvable) continue;
    EXPECT_EQ(a.movesLeft, f.moves) << c.name;
    ASSERT_TRUE(a.next) << c.name;
    Board next = now;
    const auto step = next.apply(a.next->direction);
    ASSERT_TRUE(step) << c.name;
    EXPECT_EQ(step->push, a.next->push) << c.name;
    const auto nearer = hint.ask(next);
    EXPECT_EQ(nearer.verdict, V::Solvable) << c.name;
    EXPECT_EQ(nearer.movesLeft, a.movesLeft - 1) << c.name;
  }
}

TEST(Hint, CountsTheUndosBackToASolvablePosition) {
  Board b = Board::parse(kSmall);
  const auto steps = b.play("ddrUl");  // the push up leaves the box on the top wall
  ASSERT_TRUE(steps);
  Hint forward, exact;
  exact.useTable(tableOf(Board::parse(kSmall)));
  for (const Hint* h : {&forward, &exact}) {
    EXPECT_EQ(h->ask(b).verdict, HintAnswer::Verdict::Unsolvable);
    EXPECT_EQ(h->undosToSolvable(b, *steps), 2);
  }
  // A solvable position needs none; a history too short to reach one gives no count.
  EXPECT_EQ(exact.undosToSolvable(Board::parse(kSmall), {}), 0);
  EXPECT_EQ(exact.undosToSolvable(b, {steps->back()}), std::nullopt);
}

// The hint keeps one level's lost-position proof between questions; a board of another room
// (here the same walls, the targets elsewhere) must get a proof of its own, not the old one.
TEST(Hint, ProvesALostPositionAtOnceAndOnlyWithItsOwnRoom) {
  const Board lost = Board::parse({"########", "# $ $. #", "#      #", "#@   . #", "########"});
  const Board otherRoom = Board::parse({"########", "# $.$. #", "#      #", "#@     #", "########"});
  const Hint hint;
  const auto a = hint.ask(lost);
  EXPECT_EQ(a.verdict, HintAnswer::Verdict::Unsolvable) << a.message;
  const auto b = hint.ask(otherRoom);
  EXPECT_EQ(b.verdict, HintAnswer::Verdict::Solvable) << b.message;
  EXPECT_EQ(b.movesLeft, 11);
  EXPECT_EQ(hint.ask(lost).verdict, HintAnswer::Verdict::Unsolvable);
}

}  // namespace
}  // namespace quillon::search
