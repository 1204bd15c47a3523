/** @file Which pixels an opaque panel or picture hides for certain, and what of a redrawn box is left to draw. */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gl/OpaqueCover.hpp"

namespace quillon::testing {
namespace {

using engine::OpaqueCover;
using engine::PixelBox;
using engine::RgbaImage;

// A picture of `w` x `h` texels, opaque except where `clear` says (x, y from the top).
template <typename Clear>
RgbaImage picture(int w, int h, Clear clear) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.pixels.insert(img.pixels.end(), {200, 100, 50, clear(x, y) ? uint8_t{0} : uint8_t{255}});
  return img;
}

TEST(OpaqueCover, ThePicturesLargestOpaqueRectangleLeavesOutEveryTexelThatIsNot) {
  struct Case {
    std::string what;
    RgbaImage image;
    PixelBox expected;
  };
  const Case cases[] = {
      {"all opaque", picture(8, 6, [](int, int) { return false; }), {0, 0, 8, 6}},
      {"all clear", picture(8, 6, [](int, int) { return true; }), {}},
      // A tall card with cut corners: the full-width band between them is larger than the
      // full-height one.
      {"cut corners",
       picture(10, 20, [](int x, int y) { return (x < 2 || x > 7) && (y < 2 || y > 17); }),
       {0, 2, 10, 18}},
      // One translucent texel anywhere inside splits the picture; the larger side is kept.
      {"a hole", picture(10, 10, [](int x, int y) { return x == 3 && y == 5; }), {4, 0, 10, 10}},
      {"a clear rim",
       picture(12, 9, [](int x, int y) { return x == 0 || y == 0 || x == 11 || y == 8; }),
       {1, 1, 11, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(OpaqueCover::largestOpaqueRect(c.image), c.expected) << c.what;
  RgbaImage faint = picture(4, 4, [](int, int) { return false; });
  faint.pixels[3 + 4 * 5] = 254;  // nearly opaque lets a little through
  EXPECT_EQ(OpaqueCover::largestOpaqueRect(faint).width() * OpaqueCover::largestOpaqueRect(faint).height(), 8);
}

// A pixel counts only when its centre is past the smoothed edge with room to spare.
TEST(OpaqueCover, ARoundedRectangleCoversTheBandsBetweenItsCornersWithAMargin) {
  const std::vector<PixelBox> square = OpaqueCover::roundedRect(100, 50, 40, 20, 0);
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0], (PixelBox{101, 51, 139, 69}));
  // At fractions of a pixel the margin keeps the edge pixels out.
  EXPECT_EQ(OpaqueCover::roundedRect(100.4f, 50.6f, 40, 20, 0)[0], (PixelBox{102, 52, 139, 69}));
  const std::vector<PixelBox> card = OpaqueCover::roundedRect(0, 0, 100, 200, 20);
  ASSERT_EQ(card.size(), 2u);
  EXPECT_EQ(card[0], (PixelBox{1, 21, 99, 179})) << "the larger band first";
  EXPECT_EQ(card[1], (PixelBox{21, 1, 79, 199}));
  EXPECT_TRUE(OpaqueCover::roundedRect(0, 0, 2, 2, 0).empty()) << "too small to cover a pixel for certain";
}

TEST(OpaqueCover, TheBoxLeftToRedrawHoldsEveryPixelNoCoverHides) {
  const PixelBox box{100, 100, 200, 300};
  struct Case {
    std::string what;
    std::vector<PixelBox> covers;
    PixelBox expected;
  };
  const Case cases[] = {
      {"no covers", {}, box},
      {"a cover elsewhere", {{0, 0, 50, 50}}, box},
      {"one cover over all of it", {{0, 0, 400, 400}}, {}},
      {"two covering it between them", {{0, 0, 150, 400}, {150, 0, 400, 400}}, {}},
      {"the gap between two cards", {{0, 0, 140, 400}, {160, 0, 400, 400}}, {140, 100, 160, 300}},
      {"its lower half", {{0, 0, 400, 200}}, {100, 200, 200, 300}},
      // A hole in the middle keeps the whole box: what shows reaches all four sides.
      {"a cover in the middle", {{120, 120, 180, 280}}, box},
      // Two covers that leave one corner: only that corner is redrawn.
      {"all but a corner", {{100, 100, 200, 250}, {100, 100, 170, 300}}, {170, 250, 200, 300}},
  };
  for (const Case& c : cases) EXPECT_EQ(OpaqueCover::uncovered(box, c.covers), c.expected) << c.what;
  EXPECT_TRUE(OpaqueCover::uncovered({}, {{0, 0, 10, 10}}).empty());
}

TEST(OpaqueCover, PixelsInsideARectangleAreThoseWhoseCentresLieTheMarginIn) {
  EXPECT_EQ(OpaqueCover::pixelsInside(10, 20, 30, 40, 0.5f), (PixelBox{10, 20, 30, 40}));
  EXPECT_EQ(OpaqueCover::pixelsInside(10, 20, 30, 40, 1.5f), (PixelBox{11, 21, 29, 39}));
  EXPECT_EQ(OpaqueCover::pixelsInside(10.2f, 20, 29.8f, 40, 0.5f), (PixelBox{11, 20, 29, 40}));
  EXPECT_TRUE(OpaqueCover::pixelsInside(10, 10, 12, 12, 1.5f).empty());
}

}  // namespace
}  // namespace quillon::testing
