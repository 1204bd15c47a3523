/** @file LineBoardTest.cpp The line-drawing rules: drawing, cutting, retracting, loops, line ends, counts. */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "tools/line/LineBoard.hpp"
#include "tools/line/LineGrid.hpp"

namespace quillon::line {
namespace {

/// One finger stroke over the cells given: press on the first, move over each (the first
/// move is over the pressed cell itself, as a real finger reports), lift.
LineSummary drag(LineBoard& board, std::initializer_list<int> cells) {
  board.touchBegan(*cells.begin());
  for (int c : cells) board.touchMoved(c, LineGrid::squareName(c));
  return board.touchEnded();
}

std::set<std::string> linkNames(const LineBoard& board) {
  std::set<std::string> out;
  for (const auto& l : board.links()) out.insert(l.name());
  return out;
}

// Rows of a 4 x 4 grid written as one string for readability.
std::string grid(std::initializer_list<const char*> rows) {
  std::string g;
  for (const char* r : rows) g += r;
  return g;
}

TEST(LineBoard, DrawingAcrossEmptyCellsJoinsALineAndCountsAMove) {
  LineBoard b(grid({"A##A", "B##B", "####", "####"}));
  const auto s = drag(b, {0, 1, 2, 3});
  EXPECT_EQ(b.gameData().substr(0, 4), "AaaA");
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line0-1", "Line1-2", "Line2-3"}));
  EXPECT_EQ(s.moves, 1);
  EXPECT_EQ(s.lines, 1);
  EXPECT_EQ(s.text(), "lines:1/2     moves: 1");
  EXPECT_FALSE(s.solved());
}

TEST(LineBoard, PressingEitherEndPointRemovesTheWholeLine) {
  for (int press : {0, 3}) {
    LineBoard b(grid({"A##A", "####", "####", "####"}));
    drag(b, {0, 1, 2, 3});
    b.touchBegan(press);
    EXPECT_TRUE(b.links().empty()) << press;
    EXPECT_EQ(b.gameData().substr(0, 4), "A##A") << press;
    b.touchEnded();
  }
}

TEST(LineBoard, PressingAPathCellKeepsItAndRemovesWhatFollows) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  drag(b, {0, 1, 2, 3});
  drag(b, {1, 5});
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line0-1", "Line1-5"}));
  EXPECT_EQ(b.gameData(), grid({"Aa#A", "#a##", "####", "####"}));
}

TEST(LineBoard, EnteringAnotherColoursPathCutsThatLineFromTheCellOn) {
  LineBoard b(grid({"A##A", "B##B", "####", "####"}));
  drag(b, {0, 1, 2, 3});
  drag(b, {4, 5, 1});
  // A's link into cell 1 and everything after it are gone; cell 1 now belongs to B.
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line4-5", "Line5-1"}));
  EXPECT_EQ(b.gameData(), grid({"Ab#A", "Bb#B", "####", "####"}));
}

TEST(LineBoard, StepBackRetractsTheLastLink) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  drag(b, {0, 1, 2, 1});
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line0-1"}));
  EXPECT_EQ(b.gameData().substr(0, 4), "Aa#A");
}

TEST(LineBoard, ReenteringTheLineCutsItBackAndDrawingGoesOn) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  b.touchBegan(0);
  for (int c : {0, 1, 5, 6, 2, 1}) b.touchMoved(c, "S");
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line0-1"}));
  EXPECT_EQ(b.gameData(), grid({"Aa#A", "####", "####", "####"}));
  for (int c : {2, 3}) b.touchMoved(c, "S");
  const auto s = b.touchEnded();
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line0-1", "Line1-2", "Line2-3"}));
  EXPECT_EQ(s.lines, 1);
  EXPECT_EQ(s.moves, 1);
}

TEST(LineBoard, AfterTheEndPointEmptyCellsStayEmpty) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  const auto s = drag(b, {0, 1, 2, 3, 7, 11});
  EXPECT_EQ(b.gameData(), grid({"AaaA", "####", "####", "####"}));
  EXPECT_EQ(b.links().size(), 3u);
  // The stroke ended on an empty cell, so it does not count as a move, yet the line is joined.
  EXPECT_EQ(s.moves, 0);
  EXPECT_EQ(s.lines, 1);
}

TEST(LineBoard, FromTheEndPointIntoTheLineCutsBackToThatCell) {
  LineBoard c(grid({"A###", "#A##", "####", "####"}));
  c.touchBegan(0);
  for (int cell : {0, 1, 2, 6, 5, 1}) c.touchMoved(cell, "S");
  c.touchEnded();
  EXPECT_EQ(linkNames(c), (std::set<std::string>{"Line0-1"}));
  EXPECT_EQ(c.gameData(), grid({"Aa##", "#A##", "####", "####"}));
}

TEST(LineBoard, FromTheEndPointIntoTheFirstEndPointRemovesTheWholeLine) {
  LineBoard b(grid({"#A##", "#A##", "####", "####"}));
  b.touchBegan(1);
  for (int cell : {1, 2, 6, 5, 1}) b.touchMoved(cell, "S");
  b.touchEnded();
  EXPECT_TRUE(b.links().empty());
  EXPECT_EQ(b.gameData(), grid({"#A##", "#A##", "####", "####"}));
}

TEST(LineBoard, AnotherColoursEndPointAndFarCellsBlock) {
  LineBoard b(grid({"AB#A", "##B#", "####", "####"}));
  drag(b, {0, 1});  // B's end point blocks
  drag(b, {0, 5});  // diagonal: not a neighbour
  drag(b, {0, 2});  // two cells away
  EXPECT_TRUE(b.links().empty());
  EXPECT_EQ(b.gameData(), grid({"AB#A", "##B#", "####", "####"}));
}

TEST(LineBoard, ItemsWithoutColourNeitherStartNorTakeALine) {
  LineBoard b(grid({"AU#A", "#x##", "####", "####"}));
  drag(b, {0, 1});  // "U" blocks
  drag(b, {5, 4});  // "x" does not start a drag
  EXPECT_TRUE(b.links().empty());
  EXPECT_EQ(b.gameData(), grid({"AU#A", "#x##", "####", "####"}));
  const auto s = b.summary();
  EXPECT_EQ(s.endPoints, 2);  // "U" is not an end point
}

TEST(LineBoard, StrokeFromAPathCellToTheEndPointCountsAsAMove) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  EXPECT_EQ(drag(b, {0, 1}).moves, 0);  // ends on a path cell
  EXPECT_EQ(drag(b, {1, 2, 3}).moves, 1);
  EXPECT_EQ(b.summary().lines, 1);
}

TEST(LineBoard, JoinedLinesWithAnEmptyCellLeftAreNotSolved) {
  LineBoard b(grid({"A##A", "B##B", "CaaC", "c##c"}));
  // Two of three colours are drawn; "C" holds letters without links.
  drag(b, {0, 1, 2, 3});
  const auto s = drag(b, {4, 5, 6, 7});
  EXPECT_EQ(s.lines, 2);
  EXPECT_EQ(s.endPoints, 6);
  EXPECT_FALSE(s.solved());

  LineBoard full(grid({"A##A", "B##B", "C##C", "D#D#"}));
  drag(full, {0, 1, 2, 3});
  drag(full, {4, 5, 6, 7});
  drag(full, {8, 9, 10, 11});
  const auto t = drag(full, {12, 13, 14});
  EXPECT_EQ(t.text(), "lines:4/4     moves: 4");
  EXPECT_FALSE(t.solved());  // cell 15 is still empty
}

TEST(LineBoard, SolvedWhenEveryLineJoinedAndNoCellEmpty) {
  LineBoard b(grid({"A##A", "B##B", "C##C", "D##D"}));
  drag(b, {0, 1, 2, 3});
  drag(b, {4, 5, 6, 7});
  drag(b, {8, 9, 10, 11});
  const auto s = drag(b, {12, 13, 14, 15});
  EXPECT_TRUE(s.solved());
  EXPECT_EQ(s.text(), "lines:4/4     moves: 4");
}

TEST(LineBoard, StartingOnAnEmptyCellThenAPathCellBranchesWithoutCutting) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  drag(b, {0, 1, 2, 3});
  b.touchBegan(5);
  for (int c : {5, 1, 5}) b.touchMoved(c, "S");
  b.touchEnded();
  EXPECT_EQ(linkNames(b), (std::set<std::string>{"Line0-1", "Line1-2", "Line2-3", "Line1-5"}));
  EXPECT_EQ(b.gameData()[5], 'a');
}

TEST(LineBoard, LowerCaseLettersWithoutLinksArePathCellsOfTheirColour) {
  // An editor item "b" (or a pack level's path letter) draws on in its colour; another
  // colour entering it cuts what was drawn from it and takes the cell.
  LineBoard b(grid({"B#b#", "A##A", "####", "####"}));
  drag(b, {2, 3});
  ASSERT_EQ(b.links().size(), 1u);
  EXPECT_EQ(b.links()[0], (Link{2, 3, 1}));
  EXPECT_EQ(b.gameData().substr(0, 4), "B#bb");
  drag(b, {4, 5, 1, 0});  // A cannot enter B's end point
  EXPECT_EQ(b.gameData().substr(0, 8), "BabbAa#A");
  drag(b, {7, 6, 2});  // pressing A's other end removes that line first
  EXPECT_EQ(b.gameData().substr(0, 8), "B#a#A#aA");
  EXPECT_TRUE(b.hasLink(6, 2));
  EXPECT_FALSE(b.hasLink(2, 3));  // B's link out of the entered cell went with the cut
}

TEST(LineBoard, SceneMirrorSeesEveryAddAndRemove) {
  LineBoard b(grid({"A##A", "B##B", "####", "####"}));
  std::set<std::string> mirror;
  b.onLinkAdded([&](const Link& l) { EXPECT_TRUE(mirror.insert(l.name()).second); });
  b.onLinkRemoved([&](const Link& l) { EXPECT_EQ(mirror.erase(l.name()), 1u); });
  drag(b, {0, 1, 2, 3});
  drag(b, {4, 5, 1, 2});
  drag(b, {0, 1});
  drag(b, {0, 4});
  EXPECT_EQ(mirror, linkNames(b));
}

TEST(LineBoard, DiagnosticTextListsEveryCell) {
  LineBoard b(std::string(16, '#'));
  std::string expected;
  for (int i = 0; i < 16; ++i) expected += "#,";
  EXPECT_EQ(b.gameDataText(), expected);
}

TEST(LineBoard, CellsOutsideTheGridAreIgnored) {
  LineBoard b(grid({"A##A", "####", "####", "####"}));
  b.touchBegan(-1);
  b.touchMoved(99, "S99");
  b.touchMoved(0, "S0");
  b.touchMoved(16, "S16");
  b.touchEnded();
  EXPECT_TRUE(b.links().empty());
}

}  // namespace
}  // namespace quillon::line
