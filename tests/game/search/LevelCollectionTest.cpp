/** @file Collection files: titles and comments, floor characters, each kind of skipped level with its line, and limits.
 */
#include <gtest/gtest.h>

#include "game/core/Board.hpp"
#include "game/search/LevelCollection.hpp"

namespace quillon::search {
namespace {

TEST(LevelCollection, ReadsMapsWithTheirTitlesAndFloorCharacters) {
  // The four maps get their titles in different ways: a title line before the first map, a title
  // line below the map, a bare line above it, and none at all. The third entry ends its lines with
  // \r\n, so a carriage return left in a title or row would fail the checks below.
  const std::string text =
      "; A small collection\n"
      "Title: Before the first\n"
      "\n"
      "#####\n"
      "#@$.#\n"
      "#####\n"
      "Author: someone\n"
      "\n"
      "; Corner room\n"
      "  #####\n"
      "  #+--#\n"
      "  #_$_#\n"
      "  #####\n"
      "Title: Second room\n"
      "Comment: a title line names the map above it\n"
      "\r\n"
      "Third in line\r\n"
      "######\r\n"
      "#@$ .#\r\n"
      "######\r\n"
      "\n"
      "######\n"
      "#.$@ #\n"
      "######\n";
  const auto c = LevelCollection::parse(text);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(c.problems.empty()) << c.problems.front().line << ": " << c.problems.front().message;
  ASSERT_EQ(c.levels.size(), 4u);
  EXPECT_EQ(c.levels[0].title, "Before the first");
  // Lines count from 1 and include comments, titles and blanks: the first wall row follows three
  // such lines.
  EXPECT_EQ(c.levels[0].firstLine, 4);
  EXPECT_EQ(c.levels[1].title, "Second room");
  // Both '-' and '_' come back as spaces, while the two-space indent stays part of each row.
  EXPECT_EQ(c.levels[1].rows, (std::vector<std::string>{"  #####", "  #+  #", "  # $ #", "  #####"}));
  EXPECT_EQ(c.levels[2].title, "Third in line");
  EXPECT_EQ(c.levels[2].rows.size(), 3u);
  // With no title of its own, a map is named by its place in the collection.
  EXPECT_EQ(c.levels[3].title, "Level 4");
  // The '+' is a figure standing on a target, so the board must still find its player.
  const auto b = rules::Board::parse(c.levels[1].rows);
  EXPECT_TRUE(b.hasPlayer());
  EXPECT_EQ(b.boxCount(), 1);
}

TEST(LevelCollection, ListsEverySkippedLevelWithItsLine) {
  struct Case {
    const char* name;
    std::string map;
    // Only the bad character is reported at its own row, 2 + 2 = 4; the other faults give the
    // map's first line.
    int line;           // line of the problem, the map starting on line 2
    const char* words;  // part of the message
  } cases[] = {
      {"no figure", "#####\n# $.#\n#####\n", 2, "no figure"},
      {"two figures", "######\n#@$.@#\n######\n", 2, "2 figures"},
      {"boxes and targets differ", "######\n#@$$.#\n######\n", 2, "2 boxes and 1 targets"},
      {"no box", "####\n#@ #\n####\n", 2, "no box"},
      {"open outline", "#####\n#@$.#\n## ##\n", 2, "outline is open"},
      {"open at a short row", "#####\n#@$. \n#####\n", 2, "outline is open"},
      {"bad character", "#####\n#@$.#\n#x  #\n#####\n", 4, "bad character 'x' in column 2"},
  };
  for (const auto& c : cases) {
    const auto parsed = LevelCollection::parse("Title: x\n" + c.map + "\n#####\n#@$.#\n#####\n");
    ASSERT_EQ(parsed.problems.size(), 1u) << c.name << ": " << parsed.problems.back().message;
    EXPECT_EQ(parsed.problems[0].line, c.line) << c.name;
    EXPECT_NE(parsed.problems[0].message.find(c.words), std::string::npos)
        << c.name << ": " << parsed.problems[0].message;
    ASSERT_EQ(parsed.levels.size(), 1u) << c.name << ": the good level after it is still read";
  }
}

TEST(LevelCollection, RefusesBeyondItsLimitsWithoutReadingOn) {
  // The two walls make the row kMaxColumns + 2 wide.
  std::string wide = "#" + std::string(LevelCollection::kMaxColumns, ' ') + "#";
  const auto tooWide = LevelCollection::parse("#####\n#@$.#\n" + wide + "\n#####\n");
  ASSERT_EQ(tooWide.problems.size(), 1u);
  EXPECT_NE(tooWide.problems[0].message.find("columns"), std::string::npos);

  std::string tall;
  // The <= gives kMaxRows + 1 rows. They also hold a figure each, yet the row limit must be the
  // first problem listed.
  for (std::size_t i = 0; i <= LevelCollection::kMaxRows; ++i) tall += "#@$.#\n";
  EXPECT_NE(LevelCollection::parse(tall).problems.at(0).message.find("rows"), std::string::npos);

  const auto huge = LevelCollection::parse(std::string(LevelCollection::kMaxBytes + 1, '#'));
  EXPECT_TRUE(huge.levels.empty());
  ASSERT_EQ(huge.problems.size(), 1u);
  EXPECT_EQ(huge.problems[0].line, 0);

  EXPECT_TRUE(LevelCollection::parse("").levels.empty());
  // Text without any map is no error.
  EXPECT_TRUE(LevelCollection::parse("just words\n\n; and a comment\n").problems.empty());
}

}  // namespace
}  // namespace quillon::search
