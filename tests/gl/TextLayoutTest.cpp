/** @file Text layout: measuring, wrapping within the width, line alignment, bold, and fonts that cannot be read. */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/gl/TextRenderer.hpp"

namespace quillon::engine {
namespace {

namespace fs = std::filesystem;

// Checks a TextRenderer by comparing the pixel sizes of its output with one another, or with
// bounds taken from the text size, so few exact pixel values are tied to the fonts. The fixture
// loads both fonts before each of its tests, and a failed load ends that test before its body
// runs. The last test leaves the fixture out because it needs a renderer whose init fails.
class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path fonts = fs::path(QUILLON_SOURCE_DIR) / "assets" / "fonts";
    std::string error;
    ASSERT_TRUE(text.init((fonts / "QuillonSans.ttf").string(), (fonts / "QuillonSymbols.ttf").string(), error))
        << error;
  }
  /** The first column with ink in rows [y0, y1). */
  static int firstInk(const RgbaImage& img, int y0, int y1) {
    // Columns form the outer loop, so the first hit is the leftmost ink whatever its row. Alpha of
    // 128 or less is ignored, which keeps faint edge pixels from counting.
    for (int x = 0; x < img.width; ++x)
      for (int y = y0; y < y1; ++y)
        if (img.at(x, y)[3] > 128) return x;
    return -1;
  }
  TextRenderer text;
};

TEST_F(TextLayout, MeasuresTheWidestLineAndGrowsWithTextSizeAndBold) {
  EXPECT_EQ(text.measure("", 24, false), 0);
  const int word = text.measure("Level", 24, false);
  EXPECT_GT(word, 24);
  EXPECT_GT(text.measure("Levels", 24, false), word);
  // Doubling the size has to give more than one and a half times the width, which leaves room for
  // rounding.
  EXPECT_GT(text.measure("Level", 48, false), word * 3 / 2);
  EXPECT_GT(text.measure("Level", 24, true), word);
  EXPECT_EQ(text.measure("ab\nLevel", 24, false), word);
  const RgbaImage one = text.rasterise("Level", 24, false, 0, false);
  EXPECT_EQ(one.width, word);
  EXPECT_GE(one.height, 24);
  EXPECT_LT(one.height, 48);
}

TEST_F(TextLayout, WrappedTextStaysWithinTheWidthOnMoreLines) {
  struct Case {
    const char* text;
    int width;
  };
  // The second and third texts contain no spaces, so wrapping has to break inside them.
  const Case cases[] = {
      {"Push every crate onto a target to finish the level", 200},
      {"\xe6\x8a\x8a\xe6\x89\x80\xe6\x9c\x89\xe7\xae\xb1\xe5\xad\x90\xe6\x8e\xa8\xe5\x88\xb0\xe7\x9b\xae\xe6\xa0\x87"
       "\xe4\xb8\x8a",
       90},
      {"Unbreakablewordthatislongerthanthewidth", 120},
  };
  const int lineHeight = text.rasterise("x", 24, false, 0, false).height;
  for (const Case& c : cases) {
    const RgbaImage wrapped = text.rasterise(c.text, 24, false, c.width, false);
    EXPECT_LE(wrapped.width, c.width) << c.text;
    // Rules out breaking far too early: at width 200 the widest line must exceed 100 pixels.
    EXPECT_GT(wrapped.width, c.width / 2) << c.text;
    EXPECT_GE(wrapped.height, 2 * lineHeight) << c.text;
  }
  // Text that fits is left on one line, wrapping or not.
  EXPECT_EQ(text.rasterise("Level 1", 24, false, 400, false).height, lineHeight);
}

TEST_F(TextLayout, CentredLinesSitInTheMiddleLeftOnesAtTheEdge) {
  const RgbaImage left = text.rasterise("Wide first line\nab", 24, false, 0, false);
  const RgbaImage centred = text.rasterise("Wide first line\nab", 24, false, 0, true);
  ASSERT_EQ(left.width, centred.width);
  // With two lines of text, the lower half of the image holds "ab".
  const int half = left.height / 2;
  EXPECT_LT(firstInk(left, half, left.height), 4);
  // For example, a 30 pixel "ab" centred in 150 pixels starts at 60, beyond the limit of 50.
  EXPECT_GT(firstInk(centred, half, centred.height), left.width / 3);
}

TEST_F(TextLayout, IconsComeFromTheSymbolsFontAndUnknownCharactersAreNotCovered) {
  EXPECT_TRUE(text.covers("\u2699"));
  EXPECT_GT(text.rasterise("\u2699", 32, false, 0, false).width, 8);
  // One uncovered character is enough for a false result, even beside a covered one.
  EXPECT_FALSE(text.covers("a\U0010FFFD"));
  EXPECT_TRUE(text.covers("Level 1\n2"));
}

TEST(TextRendererFonts, AMissingOrBrokenFontIsAnErrorAndDrawsNothing) {
  const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "text-bad-font";
  fs::create_directories(dir);
  std::ofstream(dir / "broken.ttf") << "not a font at all";
  for (const char* name : {"broken.ttf", "missing.ttf"}) {
    TextRenderer text;
    std::string error;
    EXPECT_FALSE(text.init((dir / name).string(), "", error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_FALSE(text.ready());
    EXPECT_EQ(text.measure("abc", 24, false), 0);
    EXPECT_TRUE(text.rasterise("abc", 24, false, 0, false).empty());
    EXPECT_FALSE(text.covers("abc"));
  }
}

}  // namespace
}  // namespace quillon::engine
