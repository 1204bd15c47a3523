/** @file The extractor component on the headless engine, against a small pack and the real one. */
#include "tools/box/GenBestMove_BoxPuzzle.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "progress/OriginalLevelBestMove2.hpp"

namespace quillon::tools {
namespace {

namespace fs = std::filesystem;

// Runs the extractor component for one frame on a headless engine and looks in its log for the
// expected row of counts. Each test sets the resource root first, then calls runTool, which loads
// a one-object scene, steps the engine and returns the log texts. Log and resources are reached
// through static calls, so the fixture clears the log before a test and calls InitDefault after
// it.
class GenBestMoveTest : public ::testing::Test {
 protected:
  GenBestMoveTest() : engine(std::make_unique<engine::HeadlessBackend>()) { engine::Log::Clear(); }
  ~GenBestMoveTest() override { engine::Resources::InitDefault(nullptr); }

  std::vector<std::string> runTool() {
    engine::World::RegisterScene("GenBestMoveProbe", [](engine::World& w) {
      w.Create("Tool").AddComponent<GenBestMove_BoxPuzzle>();
    });
    engine.world().LoadSceneNow("GenBestMoveProbe");
    engine.step();
    return engine::Log::Texts();
  }
  engine::Engine engine;
};

TEST_F(GenBestMoveTest, LogsOneCountPerExtremeLevel) {
  const fs::path dir = fs::temp_directory_path() / ("quillon-genbest-" + std::to_string(::getpid()));
  fs::create_directories(dir / "levels");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool reads it.
  std::ofstream(dir / "levels" / "Extreme.txt") << "Level 601\n\n#####\n#@$.#\n#####\n\nAuthor: a\n\nrrR\nr\n\n";
  engine::Resources::SetRoot(dir);
  const auto lines = runTool();
  fs::remove_all(dir);
  std::string expected = "4,";
  for (int n = 602; n <= 750; ++n) expected += "0,";
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

TEST_F(GenBestMoveTest, PrintsTheExtremeRowOfTheBuiltInTable) {
  engine::Resources::SetRoot(fs::path(QUILLON_SOURCE_DIR) / "assets");
  const auto lines = runTool();
  std::string expected;
  // Index 600 belongs to level 601, so the loop covers levels 601 to 750.
  for (int i = 600; i < 750; ++i) expected += std::to_string(kOriginalLevelBestMove2[static_cast<std::size_t>(i)]) + ",";
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

}  // namespace
}  // namespace quillon::tools
