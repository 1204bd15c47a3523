/** @file The committed level packs and the best-move table: layout, replay, counts, sizes, uniqueness. */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "authoring/LevelMetrics.hpp"
#include "authoring/PackPlan.hpp"
#include "authoring/RoomGenerator.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/core/LevelText.hpp"
#include "progress/OriginalLevelBestMove2.hpp"

namespace quillon::authoring {
namespace {

// Reads the pack files once into a shared list of numbered level blocks, then compares that list
// with the pack plans and the best-move table. Level numbers run on across packs of 150, so a
// level's number gives both its pack and its table index. Layout is checked by block, solutions by
// replay, and uniqueness by a map key that ignores rotation and mirroring.
struct Level {
  int number;
  rules::LevelBlock block;
};

// The list is built on the first call and kept for later tests. A file that cannot be opened gives
// empty text and no error here, so the header test is where it shows.
const std::vector<Level>& levels() {
  static const std::vector<Level> all = [] {
    std::vector<Level> out;
    for (const auto& plan : packPlans()) {
      std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/assets/levels/" + plan.name + ".txt", std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const auto lines = rules::splitLines(text.str());
      for (int n = plan.firstLevel; n < plan.firstLevel + 150; ++n) out.push_back({n, rules::readLevelBlock(lines, n)});
    }
    return out;
  }();
  return all;
}

// Levels count from 1 and the table from 0, so level 1 reads index 0; the level must be at least
// 1.
int best(int level) { return kOriginalLevelBestMove2[static_cast<std::size_t>(level - 1)]; }

TEST(Packs, EveryLevelIsFoundWithItsOwnHeader) {
  for (const auto& l : levels()) {
    ASSERT_TRUE(l.block.found) << "level " << l.number;
    EXPECT_TRUE(l.block.warnings.empty()) << "level " << l.number;
    EXPECT_TRUE(l.block.playerCell) << "level " << l.number;
  }
  // Ascending order: each header comes after the previous level's header.
  for (std::size_t i = 1; i < levels().size(); ++i)
    if (levels()[i].number % 150 != 1) {
      // Levels 1, 151, 301 and so on leave the remainder 1 and are skipped, because the level
      // before them is in another file with its own line count.
      EXPECT_GT(levels()[i].block.headerLine, levels()[i - 1].block.headerLine);
    }
}

TEST(Packs, EveryStoredSolutionSolvesItsLevelAndIsTheTableValue) {
  for (const auto& l : levels()) {
    const auto m = LevelMetrics::measure(l.block.board(), l.block.solution);
    EXPECT_TRUE(m.solves) << "level " << l.number << ": " << m.problem;
    // Three numbers must agree: the block's stored count, the table value and the moves counted in
    // the replay.
    EXPECT_EQ(l.block.bestMove, best(l.number)) << "level " << l.number;
    EXPECT_EQ(m.moves, l.block.bestMove) << "level " << l.number;
  }
}

TEST(Packs, TableKeepsThePublishedValues) {
  const int first[] = {27, 13, 29, 17, 11, 25, 18, 35, 35, 33};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(best(i + 1), first[i]) << "level " << i + 1;
  EXPECT_EQ(best(58), 10);
  EXPECT_EQ(*std::min_element(kOriginalLevelBestMove2.begin(), kOriginalLevelBestMove2.end()), 10);
  EXPECT_EQ(best(726), 466);
  EXPECT_EQ(*std::max_element(kOriginalLevelBestMove2.begin(), kOriginalLevelBestMove2.end()), 466);
  struct Range {
    // The last three values belong to first + 147 up to first + 149, which is levels 148 to 150
    // for the first pack.
    int first, smallest, largest, last3[3];
  };
  const Range packs[] = {{1, 10, 104, {64, 73, 59}},
                         {151, 11, 149, {146, 149, 106}},
                         {301, 18, 293, {131, 185, 165}},
                         {451, 22, 302, {106, 104, 101}},
                         {601, 18, 466, {380, 272, 436}}};
  for (const auto& p : packs) {
    // For the pack from 151 this covers indexes 150 to 299, with end one past the last.
    const auto begin = kOriginalLevelBestMove2.begin() + (p.first - 1), end = begin + 150;
    EXPECT_EQ(*std::min_element(begin, end), p.smallest) << "pack from " << p.first;
    EXPECT_EQ(*std::max_element(begin, end), p.largest) << "pack from " << p.first;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(best(p.first + 147 + k), p.last3[k]) << "level " << p.first + 147 + k;
  }
}

TEST(Packs, BoxCountsAndSizesFitThePacks) {
  for (const auto& l : levels()) {
    // Level 150 gives 149 / 150 = 0 and level 151 gives 1, so the plans must stand in level order.
    const PackPlan& plan = packPlans()[static_cast<std::size_t>((l.number - 1) / 150)];
    const auto board = l.block.board();
    EXPECT_GE(board.boxCount(), plan.minBoxes) << "level " << l.number;
    // The upper limit is not applied to this pack; the lower one above still is.
    if (plan.name != "Extreme") {
      EXPECT_LE(board.boxCount(), plan.maxBoxes) << "level " << l.number;
    }
    EXPECT_EQ(board.boxCount(), board.targetCount()) << "level " << l.number;
    // The Z size goes first here, while the message prints X first.
    EXPECT_TRUE(RoomGenerator::fitsScreen(l.block.dimensionZ, l.block.dimensionX))
        << "level " << l.number << " is " << l.block.dimensionX << "x" << l.block.dimensionZ;
    // A closed outline around the figure's floor, and no floor the figure cannot reach.
    const auto grid = search::SearchGrid::build(board);
    EXPECT_TRUE(std::holds_alternative<search::SearchGrid>(grid)) << "level " << l.number;
  }
}

TEST(Packs, NoTwoLevelsAreTheSameUpToRotationAndMirroring) {
  std::map<std::string, int> seen;
  for (const auto& l : levels()) {
    // When the key is already there, emplace keeps the old entry and returns it, so the message
    // can name the earlier level.
    const auto [it, fresh] = seen.emplace(canonicalMap(l.block.rows), l.number);
    EXPECT_TRUE(fresh) << "level " << l.number << " repeats level " << it->second;
  }
}

TEST(Packs, DifficultyRisesThroughEachPackOutsideThePublishedSlots) {
  for (const auto& plan : packPlans()) {
    // Starting again for each plan lets a pack begin easier than the one before it ended.
    double last = -1;
    for (const auto& l : levels()) {
      // A fixed slot is skipped without touching last, so the levels on either side of it are
      // compared with each other.
      if (l.number < plan.firstLevel || l.number >= plan.firstLevel + 150 || plan.fixed.count(l.number)) continue;
      const auto m = LevelMetrics::measure(l.block.board(), l.block.solution);
      EXPECT_GE(m.difficulty, last) << "level " << l.number;
      last = m.difficulty;
      EXPECT_EQ(m.boxesPushed, m.boxes) << "level " << l.number;
      // Each box must be pushed, and the push must pass from one box to another at least as many
      // times as there are boxes.
      EXPECT_GE(m.boxChanges, m.boxes) << "level " << l.number;
    }
  }
}

}  // namespace
}  // namespace quillon::authoring
