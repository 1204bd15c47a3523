/** @file The warning's lost-position proof: the group it names on hand-made rooms, the same answer in any slices, and
 * against the exact backward search every group it names is lost on its own. */
#include <random>
#include <string>
#include <unordered_set>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "game/search/DeadlockProof.hpp"
#include "game/search/SearchGrid.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using rules::Cell;

std::vector<Cell> proveInSlices(const Board& b, std::size_t slice) {
  const auto proof = std::make_shared<const LostProof>(b);
  DeadlockProof p(proof, *proof->stateOf(b));
  while (!p.advance(slice)) {
  }
  return p.cells();
}

// Whether the boxes of `b` can all be brought onto targets: a plain breadth-first search over
// whole boards by the rules' own steps, for a board with fewer boxes than targets too.
// Nothing when it passes `limit` boards.
std::optional<bool> boxesReachTargets(const Board& b, std::size_t limit) {
  const auto key = [](const Board& x) {
    std::string k;
    for (const auto& r : x.rows()) k += r + '\n';
    return k;
  };
  const auto done = [](const Board& x) {
    for (const Cell c : x.boxCells())
      if (!x.isTarget(c)) return false;
    return true;
  };
  std::unordered_set<std::string> seen{key(b)};
  std::vector<Board> layer{b};
  while (!layer.empty()) {
    std::vector<Board> next;
    for (const Board& at : layer) {
      if (done(at)) return true;
      for (const auto d : rules::kDirections) {
        Board n = at;
        if (!n.apply(d) || !seen.insert(key(n)).second) continue;
        if (seen.size() > limit) return std::nullopt;
        next.push_back(std::move(n));
      }
    }
    layer = std::move(next);
  }
  return false;
}

// `b` with only the boxes on `keep`: the others are taken away, their targets stay.
Board onlyBoxes(const Board& b, const std::vector<Cell>& keep) {
  std::vector<std::string> rows = b.rows();
  for (const Cell c : b.boxCells()) {
    if (std::find(keep.begin(), keep.end(), c) != keep.end()) continue;
    char& ch = rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)];
    ch = ch == '*' ? '.' : ' ';
  }
  return Board::parse(rows);
}

TEST(DeadlockProof, NamesTheGroupThatIsLostOnItsOwnInAnySlices) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cell> group;  // row-major; empty: not proved lost
  } cases[] = {
      {"no group of three sees it: all four boxes",
       {"#######", "#...$ #", "#   $ #", "#  @$ #", "#  $. #", "#######"},
       {{1, 4}, {2, 4}, {3, 4}, {4, 3}}},
      {"a box on its target is part of it",
       {"#######", "#. .  #", "#$$*$##", "#  @  #", "#   . #", "#######"},
       {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"the lost pair, not the free box below it",
       {"########", "# $ $. #", "#  $   #", "#@   ..#", "########"},
       {{1, 2}, {1, 4}}},
      {"the board one push before the first", {"#######", "#...$ #", "#   $ #", "# @$  #", "#  $. #", "#######"}, {}},
  };
  for (const auto& c : cases) {
    const Board b = Board::parse(c.rows);
    for (const std::size_t slice : {std::size_t{1}, std::size_t{7}, DeadlockProof::kFrameSlice, std::size_t{1} << 30})
      EXPECT_EQ(proveInSlices(b, slice), c.group) << c.name << ", slices of " << slice;
  }
}

// Random rooms, random play: every group the proof names holds only boxes of the position, the
// exact backward search calls the position lost, and the group alone (the other boxes taken
// away) is lost too; and some groups leave boxes out.
TEST(DeadlockProof, EveryGroupItNamesIsLostOnItsOwn) {
  std::mt19937 rng(17);
  int named = 0, smaller = 0, checkedAlone = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const auto room = testing::randomSearchableRoom(rng, 6, 7, 3 + trial % 2, 15);
    if (!room) continue;
    const auto& [level, grid] = *room;
    BackwardSearch exact(grid, std::size_t{64} << 20);
    exact.run();
    ASSERT_TRUE(exact.complete());
    const auto proof = std::make_shared<const LostProof>(level);
    for (int walk = 0; walk < 10; ++walk) {
      const Board b = testing::randomWalk(level, 30, rng);
      const auto s = proof->stateOf(b);
      ASSERT_TRUE(s);
      DeadlockProof p(proof, *s);
      while (!p.advance(DeadlockProof::kFrameSlice)) {
      }
      if (!p.group()) continue;
      ++named;
      ASSERT_EQ(p.group() & ~s->boxes, 0u);
      ASSERT_LT(exact.depth(*s), 0) << "a false warning:\n" << b.rows()[1] << "\n" << b.rows()[2];
      smaller += p.group() != s->boxes;
      if (checkedAlone < 40) {
        const auto alone = boxesReachTargets(onlyBoxes(b, p.cells()), 200000);
        if (!alone) continue;
        ++checkedAlone;
        EXPECT_FALSE(*alone) << "a group that is not lost on its own:\n"
                             << b.rows()[1] << "\n"
                             << b.rows()[2] << "\n"
                             << b.rows()[3] << "\n"
                             << b.rows()[4];
      }
    }
  }
  EXPECT_GT(named, 0);
  EXPECT_GT(smaller, 0);
  EXPECT_GT(checkedAlone, 0);
}

}  // namespace
}  // namespace quillon::search
