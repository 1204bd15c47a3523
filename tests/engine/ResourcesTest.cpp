/** @file Resource lookup by name, and names that try to leave the assets folder. */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace quillon::engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    dir = fs::temp_directory_path() / ("quillon-res-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "LevelImages");
    std::ofstream(dir / "levels" / "Entrance.txt") << "Level 1\n";
    std::ofstream(dir / "LevelImages" / "Level3.png") << "png";
    std::ofstream(dir.parent_path() / "secret.txt") << "no";
    Resources::SetRoot(dir);
    Log::SetMuted(true);
  }
  ~ResourcesTest() override {
    Log::SetMuted(false);
    Resources::InitDefault(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(ResourcesTest, FindsTextsOneFolderDownAndPicturesByPath) {
  EXPECT_EQ(Resources::LoadText("Entrance"), "Level 1\n");
  EXPECT_TRUE(Resources::PicturePath("LevelImages/Level3"));
  EXPECT_FALSE(Resources::PicturePath("LevelImages/Level4"));
}

TEST_F(ResourcesTest, MissingOrEscapingNamesFindNothing) {
  for (const char* name : {"Nowhere", "../secret", "/etc/passwd", "levels/../../secret", ""}) {
    Log::Clear();
    EXPECT_FALSE(Resources::LoadText(name)) << name;
    EXPECT_EQ(Log::Lines().size(), 1u) << name;
  }
}

}  // namespace
}  // namespace quillon::engine
