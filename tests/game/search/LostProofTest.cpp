/** @file Lost-position proofs against the exact backward search: never a solvable position called lost, and the lost
 * groups and the search find what single boxes miss. */
#include <random>
#include <tuple>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/LostSearch.hpp"
#include "game/search/SearchGrid.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using rules::Cell;

// The exact answer: whether the complete backward search of the room reaches the position.
bool solvable(const Board& b) {
  const SearchGrid grid = std::get<SearchGrid>(SearchGrid::build(b));
  BackwardSearch exact(grid, std::size_t{64} << 20);
  exact.run();
  EXPECT_TRUE(exact.complete());
  return exact.depth(*grid.stateOf(b)) >= 0;
}

std::vector<Cell> cellsOf(const LostProof& proof, std::uint64_t group) {
  std::vector<Cell> out;
  for (; group; group &= group - 1) out.push_back(proof.grid().cell(std::countr_zero(group)));
  return out;
}

TEST(LostProof, FindsTheGroupThatIsLostAndLetsNearMissesPass) {
  using V = LostProof::Verdict;
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cell> group;  // the lost group culprits() names, row-major; empty: none
    V verdict;
  } cases[] = {
      {"a pair against the top wall, one target elsewhere",
       {"########", "# $ $. #", "#      #", "#@   . #", "########"},
       {{1, 2}, {1, 4}},
       V::Lost},
      {"the same boxes a row lower", {"########", "#    . #", "# $ $  #", "#@   . #", "########"}, {}, V::Solvable},
      {"three boxes: the left wall's target needs the box the bottom row holds",
       {"#######", "#   . #", "#$    #", "# $   #", "#.$@. #", "#######"},
       {{2, 1}, {3, 2}, {4, 2}},
       V::Lost},
      {"the same three with the bottom box one cell right",
       {"#######", "#   . #", "#$    #", "# $   #", "#. $@.#", "#######"},
       {},
       V::Solvable},
      {"four boxes that no group of three explains: every push spoils the rest",
       {"#######", "#    .#", "#@#$$ #", "#.$.$ #", "# #  .#", "#######"},
       {},
       V::Lost},
      {"a spare box: nothing is ever called lost", {"######", "#$ @ #", "#  $.#", "#    #", "######"}, {}, V::Unknown},
  };
  for (const auto& c : cases) {
    const Board b = Board::parse(c.rows);
    const LostProof proof(b);
    const auto s = proof.stateOf(b);
    if (c.verdict == V::Unknown) {
      EXPECT_FALSE(proof.active()) << c.name;
      EXPECT_FALSE(s) << c.name;
      continue;
    }
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(solvable(b), c.verdict == V::Solvable) << c.name;  // the fixture says what it claims
    EXPECT_EQ(cellsOf(proof, proof.culprits(*s)), c.group) << c.name;
    EXPECT_EQ(proof.prove(*s, 100000), c.verdict) << c.name;
  }
}

// A board of another level is no position of this one, even when its floor has the same shape.
TEST(LostProof, KnowsOnlyItsOwnRoom) {
  const LostProof proof(Board::parse({"########", "#    . #", "# $ $  #", "#@   . #", "########"}));
  EXPECT_TRUE(proof.stateOf(Board::parse({"########", "#      #", "# $ $. #", "#@   . #", "########"})) ==
              std::nullopt);
  EXPECT_TRUE(proof.stateOf(Board::parse({"########", "# $  . #", "#   $  #", "#@   . #", "########"})).has_value());
}

// The verdict of a search capped at `low` and, when it meets the cap, let go on to `high`,
// in slices of `slice`; `resumed` counts those let go on.
LostProof::Verdict resumedVerdict(const LostProof& proof, State s, std::size_t low, std::size_t high, std::size_t slice,
                                  int& resumed) {
  LostSearch search(proof, s, low, high);
  std::optional<LostProof::Verdict> v;
  while (!(v = search.advance(slice))) {
  }
  if (*v != LostProof::Verdict::Unknown) return *v;
  EXPECT_TRUE(search.capped());
  search.allow(high);
  ++resumed;
  while (!(v = search.advance(slice))) {
  }
  return *v;
}

// Random rooms of three and four boxes, each searched whole backwards: no position the search
// reaches is called lost, by the groups or by the search; the positions of random play that
// the proof calls lost are lost; and among them are some no single box gives away. A search
// stopped at a low cap and let go on to a higher one (in any slices) reaches the verdict of
// the search with the higher cap from the start (the caps are tiny so that many meet them).
TEST(LostProof, NeverCallsASolvablePositionOfARandomRoomLost) {
  std::mt19937 rng(29);
  int rooms = 0, beyondSingles = 0, bySearchOnly = 0, resumed = 0, lostAfterResuming = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const auto room = testing::randomSearchableRoom(rng, 6, 7, 3 + trial % 2, 20);
    if (!room) continue;
    const auto& [level, grid] = *room;
    BackwardSearch exact(grid, std::size_t{64} << 20);
    exact.run();
    ASSERT_TRUE(exact.complete());
    const LostProof proof(level);
    ASSERT_TRUE(proof.active());
    ++rooms;
    for (int d = 0; d <= exact.maxDepth(); ++d)
      for (const State s : exact.layer(d, 40)) {
        ASSERT_EQ(proof.culprits(s), 0u) << level.rows()[1] << " depth " << d;
        ASSERT_NE(proof.prove(s, 2000), LostProof::Verdict::Lost) << level.rows()[1] << " depth " << d;
      }
    for (int walk = 0; walk < 20; ++walk) {
      const auto s = grid.stateOf(testing::randomWalk(level, 40, rng));
      ASSERT_TRUE(s);
      const auto verdict = proof.prove(*s, 100000);
      EXPECT_NE(verdict, LostProof::Verdict::Unknown);
      EXPECT_EQ(verdict == LostProof::Verdict::Lost, exact.depth(*s) < 0);
      for (const auto& [low, high, slice] :
           {std::tuple<std::size_t, std::size_t, std::size_t>{1, 64, 1}, {3, 400, 5}, {64, 100000, 1u << 20}}) {
        const int before = resumed;
        const auto v = resumedVerdict(proof, *s, low, high, slice, resumed);
        ASSERT_EQ(v, proof.prove(*s, high)) << "caps " << low << " then " << high << ", slices of " << slice;
        lostAfterResuming += resumed > before && v == LostProof::Verdict::Lost;
      }
      if (verdict != LostProof::Verdict::Lost) continue;
      bool single = false;
      for (std::uint64_t b = s->boxes & ~grid.targets(); b; b &= b - 1) {
        const int cell = std::countr_zero(b);
        single |= (grid.deadCells() & bit(cell)) || grid.frozen(cell, s->boxes);
      }
      beyondSingles += !single;
      bySearchOnly += !single && proof.culprits(*s) == 0 && grid.lowerBound(s->boxes) < SearchGrid::kFar;
    }
  }
  EXPECT_GT(rooms, 100);
  EXPECT_GT(beyondSingles, 0);
  EXPECT_GT(bySearchOnly, 0);
  EXPECT_GT(lostAfterResuming, 0);
}

// A room of more than 64 floor cells numbers its figure-only cells after the box cells, so the
// figure's cell passes 63: no position the exact search reaches is called lost there either.
TEST(LostProof, NeverCallsASolvablePositionOfARoomyRoomLost) {
  const Board level = Board::parse({"#############", "#    #      #", "# $  #  .   #", "#  # $   #  #", "#    @  .   #",
                                    "# #   ##    #", "#  $    .   #", "#    #      #", "#############"});
  const SearchGrid grid = std::get<SearchGrid>(SearchGrid::build(level));
  ASSERT_GT(grid.size(), 64);
  ASSERT_LT(grid.boxCells(), grid.size());
  BackwardSearch exact(grid, std::size_t{64} << 20);
  exact.run();
  ASSERT_TRUE(exact.complete());
  const LostProof proof(level);
  ASSERT_TRUE(proof.active());
  int figureBeyond = 0;
  for (int d = 0; d <= exact.maxDepth(); ++d)
    for (const State s : exact.layer(d, 12)) {
      figureBeyond += s.player >= 64;
      ASSERT_EQ(proof.culprits(s), 0u) << "depth " << d;
      ASSERT_NE(proof.prove(s, 300), LostProof::Verdict::Lost) << "depth " << d;
    }
  EXPECT_GT(figureBeyond, 0);
  std::mt19937 rng(6);
  for (int walk = 0; walk < 40; ++walk) {
    const auto s = grid.stateOf(testing::randomWalk(level, 60, rng));
    if (!s) continue;  // a box pushed onto a figure-only cell
    if (proof.culprits(*s) || proof.prove(*s, 2000) == LostProof::Verdict::Lost) {
      EXPECT_LT(exact.depth(*s), 0);
    }
  }
}

// Random play on real levels whose table fits: the proof agrees with the table whenever it
// gives an answer.
TEST(LostProof, AgreesWithTheTableOnRealLevels) {
  std::mt19937 rng(41);
  const auto& levels = testing::shippedLevels();
  int lost = 0;
  for (int n = 2; n <= 300; n += 7) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto table = HintTable::build(level, std::size_t{32} << 20);
    if (!table.ready()) continue;
    const LostProof proof(level);
    if (!proof.active()) continue;
    for (int walk = 0; walk < 15; ++walk) {
      const Board b = testing::randomWalk(level, 40, rng);
      const auto s = proof.stateOf(b);
      ASSERT_TRUE(s);
      const auto verdict = proof.prove(*s, 4096);
      if (verdict == LostProof::Verdict::Unknown) continue;
      EXPECT_EQ(verdict == LostProof::Verdict::Lost, table.unsolvable(b)) << "level " << n;
      lost += verdict == LostProof::Verdict::Lost;
    }
  }
  EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace quillon::search
