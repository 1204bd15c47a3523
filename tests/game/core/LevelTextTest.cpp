/** @file Tests of the pack reader: header search, map, author, solution, sizes and offsets. */
#include <gtest/gtest.h>

#include "game/core/LevelText.hpp"

namespace quillon::rules {
namespace {

TEST(LevelText, SplitsAtLineFeedsOnly) {
  const auto lines = splitLines("a\r\n\nb\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "a\r");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "b");
  EXPECT_EQ(lines[3], "");
}

TEST(LevelText, PackNamesByLevelNumber) {
  const std::pair<int, const char*> cases[] = {{0, ""},          {1, "Entrance"},  {150, "Entrance"}, {151, "Easy"},
                                               {300, "Easy"},    {301, "Medium"},  {451, "Hard"},     {600, "Hard"},
                                               {601, "Extreme"}, {750, "Extreme"}, {751, ""}};
  for (const auto& [n, name] : cases) EXPECT_EQ(packName(n), name) << n;
}

// The packs keep levels in ascending order, so level 1's header comes first and is found
// although "Level 12" and "Level 100" also contain its search text.
const char* const kPack =
    "; Level 1\n"
    "moves 3\n"
    "#####\n"
    "#@$.#\n"
    "#####\n"
    "\n"
    "Author: Quillon Team \n"
    "\n"
    "RR\n"
    "r\n"
    "\n"
    "; Level 12\n"
    "x\n"
    "######\n"
    "#@ $.#\n"
    "######\n"
    "\n"
    "Solution:\n"
    "rRr\n"
    "\n"
    "; Level 100\n"
    "\n"
    "  #### \n"
    "###  # \n"
    "#@$ .#  \n"
    "###### \n"
    "-\n"
    "Author Nobody\n"
    "-\n"
    "rrRR\n"
    "l\n"
    "d\n"
    "   \n"
    "uuuu\n"
    "\n";

TEST(LevelText, FindsTheFirstMatchingHeader) {
  const auto lines = splitLines(kPack);
  const auto b = readLevelBlock(lines, 1);
  ASSERT_TRUE(b.found);
  EXPECT_EQ(b.headerLine, 0);
  EXPECT_EQ(b.rows, (std::vector<std::string>{"#####", "#@$.#", "#####"}));
  EXPECT_EQ(b.author, "Quillon Team");
  EXPECT_EQ(b.solution, "RRr");  // two lines joined
  EXPECT_EQ(b.bestMove, 3);
  EXPECT_TRUE(b.warnings.empty());
}

TEST(LevelText, WithoutAnAuthorTheSolutionStartsTwoLinesAfterTheMap) {
  const auto b = readLevelBlock(splitLines(kPack), 12);
  EXPECT_EQ(b.author, "");
  EXPECT_EQ(b.solution, "rRr");
  ASSERT_TRUE(b.playerCell);
  EXPECT_EQ(*b.playerCell, (Cell{1, 1}));
}

TEST(LevelText, AuthorWithoutColonAndABlankLineOfSpaces) {
  const auto b = readLevelBlock(splitLines(kPack), 100);
  EXPECT_EQ(b.author, "Author Nobody");
  EXPECT_EQ(b.solution, "rrRRld");  // three lines; the line of spaces ends it
  EXPECT_EQ(b.bestMove, 6);
  // Trailing spaces of the last row are dropped; those of other rows count.
  EXPECT_EQ(b.rows.back(), "######");
  EXPECT_EQ(b.rows[2], "#@$ .#  ");
  EXPECT_EQ(b.dimensionX, 8);
  EXPECT_EQ(b.dimensionZ, 4);
}

TEST(LevelText, StartOffsetsAndWorldPositions) {
  struct Case {
    std::vector<std::string> map;
    int x, z;
  };
  const Case cases[] = {
      {{"#######", "# @   #", "#     #", "#     #", "#######"}, -5, 5},
      {{"########", "#@     #", "#      #", "#      #", "#      #", "########"}, -7, 7},
  };
  for (const auto& c : cases) {
    std::string text = "Level 7\n\n";
    for (const auto& row : c.map) text += row + "\n";
    text += "\nrr\n\n";
    const auto b = readLevelBlock(splitLines(text), 7);
    EXPECT_EQ(b.startPositionX, c.x);
    EXPECT_EQ(b.startPositionZ, c.z);
  }
  std::string text = "Level 7\n\n#######\n# @   #\n#     #\n#     #\n#######\n\n\n";
  const auto b = readLevelBlock(splitLines(text), 7);
  ASSERT_TRUE(b.playerCell);
  EXPECT_EQ(b.worldX(b.playerCell->column), -1);
  EXPECT_EQ(b.worldZ(b.playerCell->row), 3);
  EXPECT_EQ(b.worldX(6), 7);
  EXPECT_EQ(b.worldZ(4), -3);
}

TEST(LevelText, MissingHeaderGivesAnEmptyMap) {
  const auto b = readLevelBlock(splitLines(kPack), 5);
  EXPECT_FALSE(b.found);
  EXPECT_EQ(b.dimensionZ, 1);
  EXPECT_EQ(b.dimensionX, 0);
  EXPECT_EQ(b.bestMove, 0);
  EXPECT_FALSE(b.playerCell);
  EXPECT_TRUE(b.warnings.empty());
}

// A map beyond the limits is refused whole, with a warning naming the level; one at the
// limits is read as any other.
TEST(LevelText, AMapBeyondTheLimitsIsRefusedAndOneAtThemIsRead) {
  const auto pack = [](int rows, int columns, int boxes) {
    std::string text = "Level 3\n\n";
    for (int r = 0; r < rows; ++r) {
      std::string row(static_cast<std::size_t>(columns), '#');
      for (int c = 1; c + 1 < columns && boxes > 0; ++c, --boxes) row[static_cast<std::size_t>(c)] = '$';
      text += row + "\n";
    }
    return text + "\nSolution:\nrrr\n\n";
  };
  const struct {
    const char* what;
    int rows, columns, boxes;
    bool refused;
  } cases[] = {
      {"at every limit", kMaxMapRows, kMaxMapColumns, kMaxBoxes, false},
      {"one row too many", kMaxMapRows + 1, 10, 1, true},
      {"one column too many", 5, kMaxMapColumns + 1, 1, true},
      {"one box too many", 50, 50, kMaxBoxes + 1, true},
      {"a million rows", 1000000, 3, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto b = readLevelBlock(splitLines(pack(c.rows, c.columns, c.boxes)), 3);
    EXPECT_TRUE(b.found);
    EXPECT_EQ(b.refused, c.refused);
    if (c.refused) {
      EXPECT_EQ(b.mapText, "");
      EXPECT_LE(b.rows.size(), 1U);
      ASSERT_EQ(b.warnings.size(), 1U);
      EXPECT_NE(b.warnings[0].find("Level 3"), std::string::npos) << b.warnings[0];
      EXPECT_EQ(b.solution, "rrr");  // the rest of the block is read as before
    } else {
      EXPECT_EQ(b.dimensionZ, c.rows);
      EXPECT_EQ(b.dimensionX, c.columns);
      EXPECT_TRUE(b.warnings.empty());
    }
  }
}

TEST(LevelText, FirstSolutionLineBlankGivesZero) {
  const auto b = readLevelBlock(splitLines("Level 3\n\n###\n#@#\n###\n\nAuthor: a\n\n\nrr\n\n"), 3);
  EXPECT_EQ(b.solution, "");
  EXPECT_EQ(b.bestMove, 0);
}

TEST(LevelText, BlocksCutShortAreReadAsFarAsTheyGo) {
  struct Case {
    const char* text;
    const char* solution;
  };
  const Case cases[] = {
      {"Level 2\n\n###\n#@#\n###", ""},                         // ends inside the map
      {"Level 2\n\n###\n#@#\n###\n", ""},                       // ends on the line after the map
      {"Level 2\n\n###\n#@#\n###\n\nAuthor: x", ""},            // ends on the author line
      {"Level 2\n\n###\n#@#\n###\n\nAuthor: x\n\nrrl", "rrl"},  // no blank line after the solution
      {"Level 2\n\n###\n#@#\n###\n\nSolution:\nrrl", "rrl"},
  };
  for (const auto& c : cases) {
    const auto b = readLevelBlock(splitLines(c.text), 2);
    EXPECT_EQ(b.solution, c.solution) << c.text;
    EXPECT_EQ(b.rows.size(), 3u) << c.text;
    EXPECT_FALSE(b.warnings.empty()) << c.text;
  }
}

}  // namespace
}  // namespace quillon::rules
