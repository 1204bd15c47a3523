/** @file LineFilesTest.cpp Readers and writers of the line tools' text file layouts. */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/line/LineFiles.hpp"

namespace quillon::line {
namespace {

// Checks the text layouts in both directions: splitting, heading search and pack levels are read
// from text in memory, and the writing helpers are compared with the exact line lists they return.
// The last test takes such a list to disk, where slurp reads the file back in binary mode so that
// every line feed counts in the comparison.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LineFiles, SplitKeepsEmptyEntries) {
  // Three line feeds give four entries, because the text after the last one counts even when it is
  // empty. A carriage return stays part of its line.
  EXPECT_EQ(LineFiles::splitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(LineFiles::splitLines(""), (std::vector<std::string>{""}));
  EXPECT_EQ(LineFiles::splitLines("x\r\ny"), (std::vector<std::string>{"x\r", "y"}));
}

TEST(LineFiles, HeadingSearchIsASubstringSearch) {
  const auto lines = LineFiles::splitLines("Level 20\nx\nLevel 2\ny\n");
  EXPECT_EQ(LineFiles::findHeading(lines, 2), 0u);  // level 20's heading comes first
  EXPECT_EQ(LineFiles::findHeading(lines, 20), 0u);
  EXPECT_EQ(LineFiles::findHeading(lines, 3), std::nullopt);
  // The text search stops at entry 0, "Level 20", so level 2 reads entry 1, "x", and not its own
  // "y".
  EXPECT_EQ(LineFiles::readOneLineLevel(lines, 2), "x");
  EXPECT_EQ(LineFiles::readOneLineLevel(LineFiles::splitLines("Level 7"), 7), "");
}

TEST(LineFiles, PackLevelReadsRowsSeparatorAndSolution) {
  // The line of blanks ends the solution, which keeps the heading of level 2 out of it. Each row
  // in data keeps its line feed, while gridText joins the rows without them.
  const auto lines = LineFiles::splitLines("Level 1\n3x3\nA#B\n###\nA#B\nSolution\n----\naaa\nbbb\n  \nLevel 2\n");
  const auto level = LineFiles::readPackLevel(lines, 1);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->rows.size(), 3u);
  EXPECT_EQ(level->data, "A#B\n###\nA#B\n");
  EXPECT_EQ(level->gridText(), "A#B###A#B");
  EXPECT_EQ(level->solution, "aaabbb");
}

TEST(LineFiles, PackRowWithoutEmptyCellEndsTheGridEarly) {
  const auto lines = LineFiles::splitLines("Level 1\n3x3\nA#B\nAaB\n#a#\nx\ny\nsol\n\n");
  const auto level = LineFiles::readPackLevel(lines, 1);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->gridText(), "A#B");  // the row "AaB" holds no "#" and ends the grid
  // "AaB" and "#a#" are taken as the two separator lines; the solution starts after them.
  EXPECT_EQ(level->solution, "xysol");
}

TEST(LineFiles, WrittenLayouts) {
  EXPECT_EQ(LineFiles::editorSave("Level ", "12", "A##A"), (std::vector<std::string>{"", "Level 12", "A##A", ""}));
  EXPECT_EQ(LineFiles::variantSave("AaaA"), (std::vector<std::string>{"", "AaaA", ""}));
  EXPECT_EQ(LineFiles::generatorEntry(3, "AaaA"), (std::vector<std::string>{"Level 3 :", "AaaA", ""}));
  EXPECT_EQ(LineFiles::pipeLineFileName("RawLevels", 6, 35), "/RawLevels_6x6_S35.txt");
  // A comma follows each number, the last one included, so the commas can be counted to get the
  // numbers.
  EXPECT_EQ(LineFiles::colourCountLine({3, 4}), "{3,4,}");
  EXPECT_EQ(LineFiles::colourCountLine({}), "{}");
  EXPECT_EQ(LineFiles::bestMoveRecord("L1", 5, "1,2"), (std::vector<std::string>{"L1(5): {1,2}", ""}));
  EXPECT_EQ(LineFiles::levelBlock(2, "Easy", "bbbb", "A##A", "AaaA"),
            (std::vector<std::string>{"Level 2 Easy", "bbbb", "A##A", "AaaA", ""}));
}

TEST(LineFiles, AppendCreatesThenAppendsAndReportsFailure) {
  const auto dir = std::filesystem::temp_directory_path() / ("line_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "Varnex.data";
  // The test compares the whole file, so a leftover from an earlier run would be appended to and
  // break it.
  std::filesystem::remove(file);
  EXPECT_EQ(LineFiles::appendLines(file, {"", "Level 1", "AaaA", ""}), "");
  EXPECT_EQ(LineFiles::appendLines(file, {"x"}), "");
  EXPECT_EQ(slurp(file), "\nLevel 1\nAaaA\n\nx\n");
  // The parent folder does not exist and appendLines does not create it. An empty result means
  // success, and any other text is the error.
  const auto error = LineFiles::appendLines(dir / "missing" / "f.txt", {"x"});
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillon::line
