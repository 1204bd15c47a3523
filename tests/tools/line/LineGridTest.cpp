/** @file LineGridTest.cpp Adjacency, colour table, scene names and layout of line-puzzle grids. */
#include <gtest/gtest.h>

#include "tools/line/LineGrid.hpp"

namespace quillon::line {
namespace {

struct Adjacency {
  int d, v1, v2;
  bool plain;
  bool inGrid;
};

TEST(LineGrid, CheckConnectedFollowsRowsAndColumns) {
  const Adjacency cases[] = {
      {4, 3, 4, false, false},   // end of row 0 and start of row 1
      {4, 1, 5, true, true},     // directly below
      {4, 0, 5, false, false},   // diagonal
      {4, 5, 1, true, true},     // directly above
      {4, 6, 5, true, true},     // left
      {4, 0, 8, false, false},   // two rows apart
      {6, 0, -1, true, false},   // -1 truncates into row 0: only the bounded form refuses it
      {6, 30, 36, true, false},  // one past the last row
      {6, 5, 6, false, false},  {6, 5, 11, true, true}, {6, 5, 4, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineGrid::checkConnected(c.d, c.v1, c.v2), c.plain) << c.v1 << "," << c.v2;
    EXPECT_EQ(LineGrid::checkConnectedInGrid(c.d, c.v1, c.v2), c.inGrid) << c.v1 << "," << c.v2;
  }
}

TEST(LineGrid, ColoursCoverSixteenLettersEachCase) {
  EXPECT_EQ(LineGrid::colourOf('A'), 0);
  EXPECT_EQ(LineGrid::colourOf('p'), 15);
  EXPECT_EQ(LineGrid::colourOf('Q'), std::nullopt);
  EXPECT_EQ(LineGrid::colourOf('#'), std::nullopt);
  EXPECT_EQ(LineGrid::colourTag(0), "blue");
  EXPECT_EQ(LineGrid::colourTag(7), "brown");
  EXPECT_EQ(LineGrid::colourTag(15), "brownL");
  EXPECT_EQ(LineGrid::dotTemplateName(3), "DotD");
  EXPECT_EQ(LineGrid::linkTemplateName(15), "LinkP");
  EXPECT_TRUE(LineGrid::isItemLetter('z'));
  EXPECT_TRUE(LineGrid::isItemLetter('B'));
  EXPECT_FALSE(LineGrid::isItemLetter('A'));
  EXPECT_EQ(LineGrid::itemTemplateName('u'), "Slideu");
}

TEST(LineGrid, DimensionComesFromTheSquareRoot) {
  EXPECT_EQ(LineGrid::dimensionOf(16), 4);
  EXPECT_EQ(LineGrid::dimensionOf(17), 4);
  EXPECT_EQ(LineGrid::dimensionOf(81), 9);
  EXPECT_EQ(LineGrid::dimensionOf(0), 0);
  EXPECT_TRUE(LineGrid::isSquare(49));
  EXPECT_FALSE(LineGrid::isSquare(50));
  EXPECT_FALSE(LineGrid::isSquare(0));
}

// Long texts are where a floating-point root goes wrong: 4097 x 4097 has no float of its own,
// and a width one too large would give rows past the end of the text.
TEST(LineGrid, DimensionIsExactForLongTexts) {
  for (const std::size_t d : {std::size_t{4096}, std::size_t{4097}, std::size_t{5793}, std::size_t{46340},
                              std::size_t{46341}, std::size_t{1} << 20U}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(static_cast<std::size_t>(LineGrid::dimensionOf(d * d)), d);
    EXPECT_EQ(static_cast<std::size_t>(LineGrid::dimensionOf(d * d - 1)), d - 1);
    EXPECT_EQ(static_cast<std::size_t>(LineGrid::dimensionOf(d * d + 2 * d)), d);
    EXPECT_TRUE(LineGrid::isSquare(d * d));
    EXPECT_FALSE(LineGrid::isSquare(d * d - 1));
  }
}

TEST(LineGrid, LinkNamesParseBackAndDoNotCollide) {
  EXPECT_EQ(LineGrid::linkName(12, 13), "Line12-13");
  EXPECT_EQ(LineGrid::parseLinkName("Line12-13"), (std::pair{12, 13}));
  EXPECT_EQ(LineGrid::parseLinkName("Line1-"), std::nullopt);
  EXPECT_EQ(LineGrid::parseLinkName("Lin1-2"), std::nullopt);
  EXPECT_EQ(LineGrid::parseLinkName("Line1-2x"), std::nullopt);
  EXPECT_EQ(LineGrid::cellOfObjectName("S15"), 15);
  EXPECT_EQ(LineGrid::cellOfObjectName("D0"), 0);
  EXPECT_EQ(LineGrid::cellOfObjectName("Square"), std::nullopt);
  EXPECT_EQ(LineGrid::cellOfObjectName("S"), std::nullopt);
}

TEST(LineGrid, LayoutCentresTheGridAndFillsTheWidth) {
  EXPECT_FLOAT_EQ(LineGrid::startPositionX(4), -1.5f);
  EXPECT_FLOAT_EQ(LineGrid::startPositionY(4), 1.5f);
  EXPECT_FLOAT_EQ(LineGrid::startPositionX(7), -3.0f);
  // 1080 x 7 / (2 x 1920): seven cells across a landscape screen.
  EXPECT_FLOAT_EQ(LineGrid::orthographicHalfHeight(1920, 1080, 7), 1.96875f);
}

}  // namespace
}  // namespace quillon::line
