/** @file Resource lookup by name, and names that try to leave the assets folder. */
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace quillon::engine {
namespace {

namespace fs = std::filesystem;

// Builds a small assets folder in the temporary directory, makes it the resource root, and checks
// which names and program folders lead to a file. Root and log are static state shared by all
// tests, so the destructor sets them again before the folder is removed. Lookups that fail are
// judged by both the empty result and the line they log.
class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("quillon-res-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "LevelImages");
    std::ofstream(dir / "levels" / "Entrance.txt") << "Level 1\n";
    std::ofstream(dir / "LevelImages" / "Level3.png") << "png";
    // A real file just outside the root: "../secret" would find it if such names were followed, so
    // an empty result means the name was refused and not merely missing.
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
  // The caller gives neither the levels folder nor the .txt ending.
  EXPECT_EQ(Resources::LoadText("Entrance"), "Level 1\n");
  EXPECT_TRUE(Resources::PicturePath("LevelImages/Level3"));
  EXPECT_FALSE(Resources::PicturePath("LevelImages/Level4"));
}

TEST_F(ResourcesTest, MissingOrEscapingNamesFindNothing) {
  for (const char* name : {"Nowhere", "../secret", "/etc/passwd", "levels/../../secret", ""}) {
    // Cleared per name, so the count below is one line for this name alone; muted lines are still
    // recorded.
    Log::Clear();
    EXPECT_FALSE(Resources::LoadText(name)) << name;
    EXPECT_EQ(Log::Lines().size(), 1u) << name;
  }
}

// Where a program finds its data from its own folder: an install prefix, a build folder's
// marker (in the program's folder or above it), or nothing at all.
TEST_F(ResourcesTest, FindsAssetsBesideTheProgramOrNone) {
  const fs::path base = dir / "layouts";
  const fs::path source = base / "source" / "assets";
  fs::create_directories(base / "prefix" / "bin");
  fs::create_directories(base / "prefix" / "share" / "quillon");
  fs::create_directories(base / "build" / "app" / "tool");
  fs::create_directories(base / "stale" / "bin");
  fs::create_directories(base / "loose");
  fs::create_directories(source);
  // The marker holds the path and a line end, while the expected path has no line end, so reading
  // it must drop that.
  std::ofstream(base / "build" / Resources::kBuildMarker) << source.string() << "\n";
  // This marker names a folder that is never created, and the search must then give nothing
  // instead of a dead path.
  std::ofstream(base / "stale" / Resources::kBuildMarker) << (base / "gone").string() << "\n";
  struct Case {
    fs::path exeDir;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {base / "prefix" / "bin", base / "prefix" / "share" / "quillon"},
      {base / "build", source},
      {base / "build" / "app" / "tool", source},
      {base / "stale" / "bin", std::nullopt},
      {base / "loose", std::nullopt},
      {fs::path(), std::nullopt},
  };
  // From build/app/tool the marker is two folders up, from prefix/bin the assets are in the
  // neighbouring share/quillon.
  for (const auto& c : cases) EXPECT_EQ(Resources::FindBeside(c.exeDir), c.expected) << c.exeDir;
}

TEST_F(ResourcesTest, AMissingRootIsAProblemWithAReason) {
  EXPECT_FALSE(Resources::RootProblem());
  Resources::SetRoot(fs::path());
  ASSERT_TRUE(Resources::RootProblem());
  // With no root at all the message points to the option that sets one; with a missing folder it
  // names the folder.
  EXPECT_NE(Resources::RootProblem()->find("--assets"), std::string::npos);
  Resources::SetRoot(dir / "nowhere");
  ASSERT_TRUE(Resources::RootProblem());
  EXPECT_NE(Resources::RootProblem()->find("nowhere"), std::string::npos);
}

}  // namespace
}  // namespace quillon::engine
