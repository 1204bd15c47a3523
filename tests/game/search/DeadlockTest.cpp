/** @file Deadlock checks: the patterns on hand-made rooms, and never a warning for a solvable position of a real level.
 */
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "engine/SlicedTask.hpp"
#include "game/search/Deadlock.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using rules::Cell;

TEST(Deadlock, NamesTheBoxesOfEachPattern) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cell> culprits;  // empty: no warning
  } cases[] = {
      {"box in a corner", {"######", "#$ @ #", "# $..#", "#    #", "######"}, {{1, 1}}},
      {"box on a dead wall cell", {"######", "# $@ #", "#  . #", "#  $.#", "######"}, {{1, 2}}},
      {"two boxes side by side in the open", {"#######", "#     #", "# $$  #", "#@ .. #", "#     #", "#######"}, {}},
      {"two boxes side by side on the top wall, off target",
       {"#######", "# $$  #", "#@ .. #", "#     #", "#######"},
       {{1, 2}, {1, 3}}},
      {"frozen on a target is fine", {"######", "#*  @#", "#  $.#", "#    #", "######"}, {}},
      {"a spare box may rest in a corner", {"######", "#$ @ #", "#  $.#", "#    #", "######"}, {}},
      {"free to move", {"######", "#    #", "# $@ #", "#  . #", "######"}, {}},
      {"a pair that can only slide along the top wall to its one target",
       {"########", "# $ $. #", "#      #", "#@   . #", "########"},
       {{1, 2}, {1, 4}}},
      {"three boxes: the left wall's target needs the box the bottom row holds",
       {"#######", "#   . #", "#$    #", "# $   #", "#.$@. #", "#######"},
       {{2, 1}, {3, 2}, {4, 2}}},
  };
  for (const auto& c : cases) {
    const Board b = Board::parse(c.rows);
    const auto r = Deadlock(b).check(b);
    EXPECT_EQ(r.dead, !c.culprits.empty()) << c.name;
    EXPECT_EQ(r.boxes, c.culprits) << c.name;
    EXPECT_FALSE(r.exact) << c.name;
  }
}

TEST(Deadlock, TheTableMakesItExact) {
  // No group of up to three boxes sees it: each push the figure can make spoils what the
  // others need, which only a search finds. Only the table knows it at once.
  const Board lost = Board::parse({"#######", "#    .#", "#@#$$ #", "#.$.$ #", "# #  .#", "#######"});
  const Board fine = Board::parse({"#######", "#    *#", "# #  @#", "#* * $#", "# #  .#", "#######"});
  const auto table = HintTable::build(lost, std::size_t{16} << 20);
  ASSERT_TRUE(table.ready()) << table.message();
  const Deadlock check(lost);
  EXPECT_FALSE(check.check(lost).dead);
  const auto r = check.check(lost, &table);
  EXPECT_TRUE(r.dead);
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.boxes, (std::vector<Cell>{{2, 3}, {2, 4}, {3, 2}, {3, 4}}));
  EXPECT_FALSE(check.check(fine, &table).dead);
  EXPECT_TRUE(check.check(fine, &table).exact);
}

// Random play on real levels: every position the patterns call dead is unsolvable by the
// exact table, and with the table the warning is the table's answer. Where no pattern settles
// the end of a walk, the warning's proof (with its full cap) names a group only on a board
// the table calls lost.
TEST(Deadlock, NeverWarnsAboutASolvablePositionOfARealLevel) {
  std::mt19937 rng(7);
  const auto& levels = testing::shippedLevels();
  int deadSeen = 0, tables = 0, proved = 0;
  for (int n = 1; n <= 300; n += 3) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto table = HintTable::build(level, std::size_t{32} << 20);
    if (!table.ready()) continue;
    ++tables;
    const Deadlock check(level);
    for (int walk = 0; walk < 20; ++walk) {
      Board b = level;
      for (int step = 0; step < 60; ++step) {
        b = testing::randomWalk(b, 1, rng);
        const auto quick = check.check(b);
        const bool lost = table.unsolvable(b);
        if (quick.dead) {
          ++deadSeen;
          EXPECT_TRUE(lost) << "level " << n << " false warning:\n"
                            << [&] {
                                 std::string s;
                                 for (const auto& r : b.rows()) s += r + "\n";
                                 return s;
                               }();
          EXPECT_FALSE(quick.boxes.empty());
        }
        const auto exact = check.check(b, &table);
        EXPECT_EQ(exact.dead, lost) << "level " << n;
        EXPECT_TRUE(exact.exact);
      }
      if (!check.check(b).open) continue;
      auto proof = check.proofFor(b);
      ASSERT_TRUE(proof);
      while (!proof->advance(std::size_t{1} << 30)) {
      }
      if (proof->cells().empty()) continue;
      ++proved;
      EXPECT_TRUE(table.unsolvable(b)) << "level " << n << ": a false warning by the proof";
    }
  }
  EXPECT_GT(proved, 0);
  EXPECT_GT(tables, 0);
  EXPECT_GT(deadSeen, 0);  // random play must run into the patterns for the check to mean anything
}

// The level start checks the single boxes at once and gets the pair and triple tables from a
// thread, or built in slices: until they come it names no more than the checks built inline,
// with them exactly what those do. Tables of another room are not taken.
TEST(Deadlock, TablesBuiltBesideTheFramesGiveTheChecksBuiltInline) {
  std::mt19937 rng(23);
  const auto& levels = testing::shippedLevels();
  int pairsOrTriples = 0, manySlices = 0;
  for (int n = 1; n <= 300; n += 11) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const Deadlock inline_(level);
    Deadlock quick(level, LostProof::Tables::Skip);
    Deadlock later(level, LostProof::Tables::Skip);
    engine::SlicedTask<std::shared_ptr<const LostProof>> build(true);
    build.start([level](engine::StopToken, std::size_t) { return std::make_shared<const LostProof>(level); },
                engine::SlicedTask<std::shared_ptr<const LostProof>>::kWhole);
    build.wait();
    const auto tables = build.poll();
    ASSERT_TRUE(tables);
    later.useTables(levels[static_cast<std::size_t>(n % 300)].board() == level
                        ? nullptr
                        : std::make_shared<const LostProof>(levels[static_cast<std::size_t>(n % 300)].board()));
    EXPECT_FALSE(later.hasTables()) << "level " << n << " took another room's tables";
    later.useTables(*tables);
    EXPECT_EQ(later.hasTables(), inline_.hasTables()) << "level " << n;
    // Without threads the tables are built a slice at a time, the triples' search cut anywhere.
    Deadlock sliced(level, LostProof::Tables::Skip);
    const auto part = std::make_shared<LostProof>(level, LostProof::Tables::Skip);
    int slices = 0;
    while (!part->buildTables(997)) ++slices;
    sliced.useTables(part);
    EXPECT_EQ(sliced.hasTables(), inline_.hasTables()) << "level " << n;
    manySlices += slices > 2;
    for (int walk = 0; walk < 10; ++walk) {
      const Board b = testing::randomWalk(level, 60, rng);
      const auto full = inline_.check(b), single = quick.check(b);
      for (const auto& joined : {later.check(b), sliced.check(b)}) {
        EXPECT_EQ(joined.dead, full.dead) << "level " << n;
        EXPECT_EQ(joined.boxes, full.boxes) << "level " << n;
        EXPECT_EQ(joined.open, full.open) << "level " << n;
      }
      if (single.dead) {
        EXPECT_EQ(single.boxes, full.boxes) << "level " << n;  // a single box comes first in both
      }
      pairsOrTriples += full.dead && !single.dead;
    }
  }
  EXPECT_GT(pairsOrTriples, 0);
  EXPECT_GT(manySlices, 0);
}

}  // namespace
}  // namespace quillon::search
