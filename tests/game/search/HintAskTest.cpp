/** @file The hint in slices: any slice size gives the answer and the undos of one whole call. */
#include <limits>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "game/search/HintAsk.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/HintTableBuild.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;

struct Sliced {
  HintAnswer answer;
  std::optional<int> undos;
  int calls = 0;
};

Sliced inSlices(const Hint& hint, const Board& now, const std::vector<rules::Step>& history, std::size_t slice) {
  HintAsk q(hint, now, history, true);
  Sliced out;
  while (!q.advance(slice)) ++out.calls;
  EXPECT_TRUE(q.done());
  EXPECT_TRUE(q.advance(slice));  // nothing more to do
  out.answer = q.answer();
  out.undos = q.undos();
  return out;
}

// Positions of random play (many of them lost, so the undos are searched too) on real levels
// whose table gave up over its budget, and with no table at all: slices of 1, 7 and 1000
// states give what Hint::ask and Hint::undosToSolvable give in one call, and a slice never
// searches more than its states (a look-up costs none).
TEST(HintAsk, AnySlicesGiveTheAnswerAndTheUndosOfOneCall) {
  std::mt19937 rng(23);
  const auto& levels = testing::shippedLevels();
  int searched = 0, lost = 0;
  for (int n = 160; n <= 300; n += 35) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto full = std::make_shared<const HintTable>(HintTable::build(level, std::size_t{64} << 20));
    const auto cut = std::make_shared<const HintTable>(HintTable::build(level, full->bytes() / 8));
    Hint plain, partial;
    partial.useTable(cut);
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<rules::Step> history;
      const Board now = testing::randomWalk(level, 30, rng, &history);
      for (const Hint* hint : {&plain, &partial}) {
        const HintAnswer whole = hint->ask(now);
        const auto undos = hint->undosToSolvable(now, history);
        lost += whole.verdict == HintAnswer::Verdict::Unsolvable;
        for (const std::size_t slice : {1u, 7u, 1000u}) {
          const Sliced s = inSlices(*hint, now, history, slice);
          const std::string what = "level " + std::to_string(n) + " slice " + std::to_string(slice);
          EXPECT_EQ(s.answer.verdict, whole.verdict) << what;
          EXPECT_EQ(s.answer.movesLeft, whole.movesLeft) << what;
          EXPECT_EQ(s.answer.next.has_value(), whole.next.has_value()) << what;
          if (s.answer.next && whole.next) {
            EXPECT_EQ(s.answer.next->direction, whole.next->direction) << what;
            EXPECT_EQ(s.answer.next->push, whole.next->push) << what;
          }
          EXPECT_EQ(s.answer.message, whole.message) << what;
          if (whole.verdict == HintAnswer::Verdict::Unsolvable) {
            EXPECT_EQ(s.undos, undos) << what;
          }
          searched += s.calls > 0;
        }
      }
    }
  }
  EXPECT_GT(searched, 0);  // some answers took more than one slice
  EXPECT_GT(lost, 0);      // and some counted undos
}

// The answer a question of a table under construction must give: the finished table's
// verdict and exact count, and a first move after which the finished table counts one less.
void expectTheFinishedAnswer(const HintAnswer& got, const HintTable& finished, const Board& now,
                             const std::string& what) {
  const auto e = finished.lookup(now);
  ASSERT_NE(got.verdict, HintAnswer::Verdict::Unknown) << what << ": " << got.message;
  ASSERT_EQ(got.verdict == HintAnswer::Verdict::Solvable, e.has_value()) << what;
  if (!e) return;
  EXPECT_EQ(got.movesLeft, e->movesLeft) << what;
  ASSERT_EQ(got.next.has_value(), e->next.has_value()) << what;
  if (!got.next) return;
  Board after = now;
  const auto step = after.apply(got.next->direction);
  ASSERT_TRUE(step.has_value()) << what;
  EXPECT_EQ(step->push, got.next->push) << what;
  const auto then = finished.lookup(after);
  ASSERT_TRUE(then.has_value()) << what << ": the move loses the position";
  EXPECT_EQ(then->movesLeft, e->movesLeft - 1) << what << ": the move does not keep the count";
}

// Questions asked at many points of a build (from the solved layer on, and of a build that
// gives up over its budget) get the finished table's answers, whether they are held in the
// layers built so far or need the search towards them; while a question is under way the
// build expands nothing, and once it is answered the build goes on to the one-piece table.
TEST(HintAsk, AQuestionDuringTheBuildGetsTheFinishedTablesAnswer) {
  std::mt19937 rng(41);
  const auto& levels = testing::shippedLevels();
  int fromLayers = 0, searched = 0, lost = 0;
  for (const int n : {160, 220, 348}) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto full = HintTable::build(level, std::size_t{64} << 20);
    ASSERT_TRUE(full.ready()) << n;
    std::vector<std::pair<Board, std::vector<rules::Step>>> asked{{level, {}}};
    // Positions of a shortest solution near its end, which early layers already hold.
    Board along = level;
    std::vector<rules::Step> played;
    for (auto e = full.lookup(along); e && e->next; e = full.lookup(along)) {
      if (e->movesLeft == 30 || e->movesLeft == 12 || e->movesLeft == 3) asked.emplace_back(along, played);
      played.push_back(*along.apply(e->next->direction));
    }
    for (int trial = 0; trial < 4; ++trial) {
      std::vector<rules::Step> history;
      const Board now = testing::randomWalk(level, 30, rng, &history);
      asked.emplace_back(now, history);
    }
    for (const std::size_t bytes : {std::size_t{64} << 20, full.bytes() / 4}) {
      const auto whole = HintTable::build(level, bytes);
      auto build = std::make_shared<HintTableBuild>(level, bytes);
      for (int slices = 0; !build->done(); ++slices) {
        // Ask at the start and after 1, 2, 4, 8, ... slices.
        if ((slices & (slices - 1)) == 0) {
          const std::size_t before = build->states();
          const int depth = build->table()->finishedDepth();
          for (const auto& [now, history] : asked) {
            const std::string what = "level " + std::to_string(n) + ", " + std::to_string(bytes >> 10) + " KiB, " +
                                     std::to_string(slices) + " slices in (" + std::to_string(depth) + " moves)";
            HintAsk q(build, Hint(std::size_t{64} << 20), now, history, true);
            while (!q.advance(HintAsk::kFrameSlice)) {
              EXPECT_FALSE(build->advance(HintTableBuild::kFrameSlice)) << what;
              EXPECT_EQ(build->states(), before) << what << ": the build went on during the question";
            }
            expectTheFinishedAnswer(q.answer(), full, now, what);
            if (q.answer().verdict == HintAnswer::Verdict::Unsolvable) {
              ++lost;
              EXPECT_EQ(q.undos(), Hint().undosToSolvable(now, history)) << what;
            } else {
              ++(q.answer().source == HintAnswer::Source::Table ? fromLayers : searched);
            }
          }
        }
        (void)build->advance(HintTableBuild::kFrameSlice);
      }
      const HintTable built = build->take();
      EXPECT_EQ(built.status(), whole.status()) << n;
      EXPECT_EQ(built.states(), whole.states()) << n;
      EXPECT_EQ(built.finishedDepth(), whole.finishedDepth()) << n;
    }
  }
  EXPECT_GT(fromLayers, 0);
  EXPECT_GT(searched, 0);
  EXPECT_GT(lost, 0);
}

// Before a question goes to a thread of its own, the caller's thread answers what look-ups
// give: a position the layers built so far hold gets the finished table's answer at once; any
// other waits for the search, and meanwhile the build goes on (that thread may take a while
// to start).
TEST(HintAsk, AnAnswerAtOnceIsALookUpAndLeavesTheBuildFree) {
  const Board level = testing::shippedLevels()[347].board();
  const auto full = HintTable::build(level, std::size_t{64} << 20);
  ASSERT_TRUE(full.ready());
  std::vector<Board> asked{level};
  Board along = level;
  for (auto e = full.lookup(along); e && e->next; e = full.lookup(along)) {
    if (e->movesLeft % 7 == 0) asked.push_back(along);
    (void)along.apply(e->next->direction);
  }
  auto build = std::make_shared<HintTableBuild>(level, std::size_t{64} << 20);
  while (build->table()->finishedDepth() < 10) ASSERT_FALSE(build->advance(HintTableBuild::kFrameSlice));
  int atOnce = 0, later = 0;
  for (const Board& now : asked) {
    const std::string what = std::to_string(full.lookup(now)->movesLeft) + " moves from the end";
    HintAsk q(build, Hint(std::size_t{64} << 20), now, {}, true);
    if (q.answerAtOnce()) {
      ++atOnce;
      EXPECT_EQ(q.answer().source, HintAnswer::Source::Table) << what;
      expectTheFinishedAnswer(q.answer(), full, now, what);
      continue;
    }
    ++later;
    EXPECT_FALSE(q.done()) << what;
    const std::size_t before = build->states();
    EXPECT_FALSE(build->advance(HintTableBuild::kFrameSlice)) << what;
    EXPECT_GT(build->states(), before) << what << ": the build waits for a question not yet under way";
    while (!q.advance(HintAsk::kFrameSlice)) {
    }
    expectTheFinishedAnswer(q.answer(), full, now, what);
  }
  EXPECT_GT(atOnce, 0);
  EXPECT_GT(later, 0);
}

// Between the build's slices, a question whose forward search needs more than its first
// states lets the build go on beside it (on this cramped level a young table leaves the
// search many of them): an answer is still the finished table's, the build grows meanwhile,
// the search keeps to its eighth of the budget (else it says it has no answer, and the game
// waits for the table), and the build still ends with the one-piece table.
TEST(HintAsk, AQuestionThatRacesTheBuildGetsTheFinishedTablesAnswer) {
  const Board level = testing::shippedLevels()[738].board();
  const auto full = HintTable::build(level, std::size_t{64} << 20);
  ASSERT_TRUE(full.ready());
  std::mt19937 rng(12);
  auto build = std::make_shared<HintTableBuild>(level, std::size_t{64} << 20);
  for (int i = 0; i < 16; ++i) ASSERT_FALSE(build->advance(HintTableBuild::kFrameSlice));
  int raced = 0;
  for (int trial = 0; trial < 6; ++trial) {
    std::vector<rules::Step> history;
    const Board now = testing::randomWalk(level, 12, rng, &history);
    const std::string what = "position " + std::to_string(trial);
    HintAsk q(build, Hint(), now, history, true);  // the game's budget: the race's search gets 32 MiB
    q.raceTheBuild();
    bool racedHere = false;
    while (!q.advance(HintAsk::kFrameSlice)) {
      const std::size_t before = build->states();
      (void)build->advance(HintTableBuild::kFrameSlice);
      if (q.racing()) {
        racedHere = true;
        if (!build->done()) {
          EXPECT_GT(build->states(), before) << what << ": the build waited for the question";
        }
      } else if (!build->done()) {
        EXPECT_EQ(build->states(), before) << what << ": the build went on before the question raced it";
      }
    }
    if (q.answer().verdict == HintAnswer::Verdict::Unknown) {
      // Only the race's eighth of the budget runs out (the game then waits for the table).
      EXPECT_TRUE(racedHere) << what << ": " << q.answer().message;
    } else {
      expectTheFinishedAnswer(q.answer(), full, now, what);
    }
    raced += racedHere;
  }
  EXPECT_GT(raced, 0) << "no question needed more than its first forward states";
  while (!build->advance(HintTableBuild::kFrameSlice)) {
  }
  const HintTable built = build->take();
  EXPECT_TRUE(built.ready());
  EXPECT_EQ(built.states(), full.states());
}

// A question on a thread of its own that waits for a build on another (as the game asks on
// the desktop): its answers are the finished table's, and the build still ends with the
// one-piece table, whenever the build ends beside the question.
TEST(HintAsk, AQuestionThatWaitsForTheBuildGetsTheFinishedTablesAnswer) {
  const Board level = testing::shippedLevels()[738].board();
  const auto whole = HintTable::build(level, std::size_t{64} << 20);
  ASSERT_TRUE(whole.ready());
  std::mt19937 rng(12);
  for (int trial = 0; trial < 4; ++trial) {
    std::vector<rules::Step> history;
    const Board now = testing::randomWalk(level, 12, rng, &history);
    auto build = std::make_shared<HintTableBuild>(level, std::size_t{64} << 20);
    std::jthread worker([build](std::stop_token stop) { (void)build->advance(HintTableBuild::kWhole, stop); });
    HintAsk q(build, Hint(), now, history, true);
    q.waitForTheBuild();
    (void)q.advance(std::numeric_limits<std::size_t>::max());
    expectTheFinishedAnswer(q.answer(), whole, now, "position " + std::to_string(trial));
    worker.join();
    const HintTable built = build->take();
    EXPECT_TRUE(built.ready());
    EXPECT_EQ(built.states(), whole.states());
  }
}

// A build that runs whole on a thread waits while questions from another thread read its
// layers, and still ends with the one-piece table.
TEST(HintAsk, AThreadsBuildWaitsForTheQuestionsAndEndsWithTheSameTable) {
  const Board level = testing::shippedLevels()[347].board();
  const auto whole = HintTable::build(level, std::size_t{64} << 20);
  ASSERT_TRUE(whole.ready());
  std::mt19937 rng(5);
  auto build = std::make_shared<HintTableBuild>(level, std::size_t{64} << 20);
  std::jthread worker([build](std::stop_token stop) { (void)build->advance(HintTableBuild::kWhole, stop); });
  int asked = 0;
  while (asked < 8) {
    const Board now = testing::randomWalk(level, 30, rng);
    HintAsk q(build, Hint(std::size_t{64} << 20), now, {}, false);
    (void)q.advance(std::numeric_limits<std::size_t>::max());
    expectTheFinishedAnswer(q.answer(), whole, now, "question " + std::to_string(asked));
    ++asked;
  }
  worker.join();
  const HintTable built = build->take();
  EXPECT_TRUE(built.ready());
  EXPECT_EQ(built.states(), whole.states());
}

}  // namespace
}  // namespace quillon::search
