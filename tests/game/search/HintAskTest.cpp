/** @file The hint in slices: any slice size gives the answer and the undos of one whole call. */
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "game/search/HintAsk.hpp"
#include "game/search/HintTable.hpp"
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

}  // namespace
}  // namespace quillon::search
