/** @file PNG writing: what is written reads back the same; a write that cannot be done is an error, not a crash. */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/gl/PictureFile.hpp"
#include "engine/sdl/PngFile.hpp"

namespace quillon::engine {
namespace {

namespace fs = std::filesystem;

RgbaImage gradient(int w, int h) {
  RgbaImage img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w * h * 4))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = img.pixels.data() + (y * w + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 11);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  return img;
}

TEST(PngFile, WhatIsWrittenReadsBackPixelForPixel) {
  fs::path f = fs::path(QUILLON_BINARY_DIR) / "png-roundtrip.png";
  RgbaImage img = gradient(37, 19);  // odd sizes catch row-stride mistakes
  std::string error;
  ASSERT_TRUE(PngFile::write(f, img, error)) << error;
  RgbaImage back = PictureFile::read(f, error);
  ASSERT_EQ(back.width, 37);
  ASSERT_EQ(back.height, 19);
  EXPECT_EQ(back.pixels, img.pixels);
  EXPECT_EQ(back.at(5, 3)[1], 33);
  EXPECT_FALSE(fs::exists(fs::path(f) += ".part"));
}

TEST(PngFile, BadWritesAreReportedAndLeaveNothingBehind) {
  fs::path dir = fs::path(QUILLON_BINARY_DIR) / "png-bad";
  fs::create_directories(dir);
  std::string error;
  // A folder that does not exist: the write fails with a message and no part file appears.
  error.clear();
  EXPECT_FALSE(PngFile::write(dir / "no" / "such" / "x.png", gradient(4, 4), error));
  EXPECT_FALSE(error.empty());
  // A picture whose pixel count does not match its size is not written at all.
  RgbaImage broken = gradient(4, 4);
  broken.pixels.resize(10);
  EXPECT_FALSE(PngFile::write(dir / "broken.png", broken, error));
  EXPECT_FALSE(fs::exists(dir / "broken.png"));
}

TEST(PngFile, AFailedRewriteKeepsTheOldPicture) {
  fs::path dir = fs::path(QUILLON_BINARY_DIR) / "png-keep";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(PngFile::write(dir / "p.png", gradient(8, 8), error));
  // The part file's place is taken by a folder, so the new picture cannot be written.
  fs::create_directories(dir / "p.png.part");
  EXPECT_FALSE(PngFile::write(dir / "p.png", gradient(16, 16), error));
  EXPECT_EQ(PictureFile::read(dir / "p.png", error).width, 8);
}

}  // namespace
}  // namespace quillon::engine
