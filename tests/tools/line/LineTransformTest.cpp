/** @file LineTransformTest.cpp Mirror images, rotations and row form of one-line grids. */
#include <gtest/gtest.h>

#include "tools/line/LineTransform.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {
namespace {

TEST(LineTransform, TheFourTransformsOfABCD) {
  EXPECT_EQ(LineTransform::FlipV("ABCD"), "CDAB");
  EXPECT_EQ(LineTransform::FlipH("ABCD"), "BADC");
  EXPECT_EQ(LineTransform::RotateLeft("ABCD"), "BDAC");
  EXPECT_EQ(LineTransform::RotateRight("ABCD"), "CADB");
  EXPECT_EQ(LineTransform::splitByLine("ABCD"), "AB\nCD\n");
  EXPECT_EQ(LineTransform::reserveString("abc"), "cba");
}

TEST(LineTransform, RotationsUndoEachOtherOnANonSymmetricGrid) {
  const std::string g = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  EXPECT_EQ(LineTransform::RotateRight(LineTransform::RotateLeft(g)), g);
  std::string r = g;
  for (int i = 0; i < 4; ++i) r = LineTransform::RotateLeft(r);
  EXPECT_EQ(r, g);
  EXPECT_EQ(LineTransform::RotateLeft(LineTransform::RotateLeft(g)), LineTransform::FlipV(LineTransform::FlipH(g)));
  EXPECT_EQ(LineTransform::FlipV(LineTransform::FlipV(g)), g);
}

TEST(LineTransform, SolvedGridsStaySolved) {
  // Straight lines: the tracer's neighbour order cannot mislead it in any orientation.
  const std::string g = "AaaABbbBCccCDddD";
  for (const auto& t : {LineTransform::FlipV(g), LineTransform::FlipH(g), LineTransform::RotateLeft(g),
                        LineTransform::RotateRight(g)}) {
    SolvedGridCheck check;
    EXPECT_TRUE(check.CheckIsGoodLevel(t)) << t;
  }
}

// A text one short of 4097 x 4097: every row must lie inside it (a width rounded up reads past
// its end).
TEST(LineTransform, RowsOfALongTextStayInsideIt) {
  const std::string grid(std::size_t{4097} * 4097 - 1, 'a');
  const auto rs = LineTransform::rows(grid);
  EXPECT_EQ(rs.size(), 4096U);
  for (const auto& r : rs) ASSERT_EQ(r.size(), 4096U);
}

TEST(LineTransform, ColourCountIsHalfTheEndPoints) {
  EXPECT_EQ(LineTransform::CheckColorNumbers("AaaABbbBCcccCccc"), 3);
  EXPECT_EQ(LineTransform::CheckColorNumbers("AABBCCD"), 3);  // seven end points count 3
  EXPECT_EQ(LineTransform::CheckColorNumbers(""), 0);
}

}  // namespace
}  // namespace quillon::line
