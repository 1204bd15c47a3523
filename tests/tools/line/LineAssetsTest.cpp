/** @file LineAssetsTest.cpp The committed line-puzzle resources are whole, solvable and unique where promised. */
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tools/line/LineFiles.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/LinkSolver.hpp"
#include "tools/line/PackDataCheck.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {
namespace {

// Loads the level lists from the source tree's assets and checks each level by its text layout and
// by computation. The resource function returns a file as lines, which the tests address by level
// number or by block offset. Levels with open cells go through LinkSolver, which must find one
// solution equal to the stored one, while lists of filled grids go through SolvedGridCheck.
std::vector<std::string> resource(const std::string& name) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/assets/line/" + name + ".txt", std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream s;
  s << in.rdbuf();
  return LineFiles::splitLines(s.str());
}

TEST(LineAssets, LinkLevelsAreFiftyUniqueLevelsRisingInSize) {
  const auto lines = resource("LinkLevels");
  int lastDimension = 0;
  int lastColours = 0;
  std::set<std::string> seen;
  for (int n = 1; n <= 50; ++n) {
    const auto level = LineFiles::readPackLevel(lines, n);
    ASSERT_TRUE(level) << n;
    ASSERT_EQ(lines[*LineFiles::findHeading(lines, n)], "Level " + std::to_string(n));
    const std::string grid = level->gridText();
    ASSERT_TRUE(LineGrid::isSquare(grid.size())) << n;
    const int d = LineGrid::dimensionOf(grid.size());
    EXPECT_EQ(static_cast<int>(level->rows.size()), d) << n;
    int ends = 0;
    for (char c : grid) {
      EXPECT_TRUE(c == '#' || LineGrid::isEndPoint(c)) << n;
      ends += LineGrid::isEndPoint(c);
    }
    EXPECT_GE(d, lastDimension) << n;
    // The colour count may drop only when the grid grows; among levels of one size it must not
    // fall. With 10 end points a level has 10 / 2 = 5 colours.
    if (d == lastDimension) {
      EXPECT_GE(ends / 2, lastColours) << n;
    }
    lastDimension = d;
    lastColours = ends / 2;
    EXPECT_TRUE(seen.insert(grid).second) << n;

    LinkSolver solver(grid);
    // A limit of 2 is enough to tell a unique solution from several, without counting them all.
    EXPECT_EQ(solver.count(2), 1) << "level " << n << " must have exactly one solution";
    EXPECT_EQ(solver.solution(), level->solution) << n;
  }
  EXPECT_EQ(lastDimension, 9);
  EXPECT_FALSE(LineFiles::findHeading(lines, 51));
}

TEST(LineAssets, SolvedListsPassTheChecker) {
  for (const auto& [name, d] : {std::pair{std::string("LinkLevels7x7"), 7}, {std::string("PellidoLevels9x9"), 9}}) {
    const auto lines = resource(name);
    for (int n = 1; n <= 120; ++n) {
      ASSERT_EQ(lines[*LineFiles::findHeading(lines, n)], "Level " + std::to_string(n)) << name;
      const auto grid = LineFiles::readOneLineLevel(lines, n);
      ASSERT_TRUE(grid) << name << " " << n;
      EXPECT_EQ(grid->size(), static_cast<std::size_t>(d * d)) << name << " " << n;
      SolvedGridCheck check;
      EXPECT_TRUE(check.CheckIsGoodLevel(*grid)) << name << " " << n;
    }
  }
}

TEST(LineAssets, BlockPacksHoldEightyUniqueLevels) {
  for (const auto& name : PackDataCheck::packNames()) {
    const auto lines = resource(name);
    const auto report = PackDataCheck::check(name, lines);
    EXPECT_TRUE(report.info.empty()) << name;
    EXPECT_TRUE(report.errors.empty()) << name;
    // The eighth character of the pack name is the grid size as a digit: '6' gives 6, so hint
    // lines must hold 36 cells.
    const int d = name[7] - '0';
    for (int k = 1; k <= PackDataCheck::kLevels; ++k) {
      const auto b = static_cast<std::size_t>((k - 1) * PackDataCheck::kBlockLines);
      // The highest index read for this block is b + 4, so this one assertion covers the reads
      // below.
      ASSERT_LT(b + 4, lines.size()) << name;
      // With start position 0, rfind only tests the prefix. The space after the number keeps
      // "Level 1" from matching "Level 10".
      EXPECT_EQ(lines[b].rfind("Level " + std::to_string(k) + " ", 0), 0u) << name << " " << k;
      const std::string& hint = lines[b + 2];
      const std::string& solution = lines[b + 3];
      ASSERT_EQ(hint.size(), static_cast<std::size_t>(d * d)) << name << " " << k;
      LinkSolver solver(hint);
      EXPECT_EQ(solver.count(2), 1) << name << " " << k;
      EXPECT_EQ(solver.solution(), solution) << name << " " << k;
      EXPECT_EQ(lines[b + 4], "") << name << " " << k;
    }
  }
}

}  // namespace
}  // namespace quillon::line
