/** @file Picture decoding: broken, foreign and oversized files are errors with a message, never a crash. */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/gl/PictureFile.hpp"

namespace quillon::engine {
namespace {

namespace fs = std::filesystem;

// A 2 x 1 PNG (one red, one blue pixel), written out byte for byte so the test needs no encoder.
const unsigned char twoPixels[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03,
    0xfd, 0x85, 0x11, 0x99, 0x76, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

fs::path folder(const char* name) {
  fs::path dir = fs::path(QUILLON_BINARY_DIR) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(PictureFile, DecodesRowsFromTheTopAsRgba) {
  fs::path f = folder("picture-good") / "two.png";
  std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(twoPixels), sizeof twoPixels);
  std::string error;
  RgbaImage img = PictureFile::read(f, error);
  ASSERT_EQ(img.width, 2) << error;
  ASSERT_EQ(img.height, 1);
  EXPECT_EQ((std::vector<int>{img.at(0, 0)[0], img.at(0, 0)[2], img.at(0, 0)[3]}), (std::vector<int>{255, 0, 255}));
  EXPECT_EQ((std::vector<int>{img.at(1, 0)[0], img.at(1, 0)[2], img.at(1, 0)[3]}), (std::vector<int>{0, 255, 255}));
}

TEST(PictureFile, BadFilesAreReportedNotDecoded) {
  fs::path dir = folder("picture-bad");
  std::ofstream(dir / "truncated.png", std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  std::ofstream(dir / "text.png") << "not a picture";
  std::ofstream(dir / "empty.png");
  // A valid header that claims a picture far larger than any the game uses.
  std::string huge(reinterpret_cast<const char*>(twoPixels), sizeof twoPixels);
  huge[16] = 0x01;  // width 2 -> 16 777 218
  std::ofstream(dir / "huge.png", std::ios::binary) << huge;
  fs::create_directories(dir / "folder.png");
  for (const char* name : {"truncated.png", "text.png", "empty.png", "huge.png", "folder.png", "missing.png"}) {
    std::string error;
    EXPECT_TRUE(PictureFile::read(dir / name, error).empty()) << name;
    EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
  }
}

}  // namespace
}  // namespace quillon::engine
