/** @file The thumbnail tool: files named as the level list loads them, top-down framing, the last board left standing,
 * failures reported. */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "engine/gl/PictureFile.hpp"
#include "tests/e2e/JsonReader.hpp"
#include "tests/sdl/WindowFixture.hpp"
#include "tools/box/captureLevelImage.hpp"

namespace quillon::testing {
namespace {

// Draws levels with the real renderer and checks the picture files, by three routes: the scene's
// component stepped by hand, the runCaptureLevelImage call, and the command-line program in a
// process of its own. The data path is a folder emptied for each test, and the pictures are
// expected there. Tests that draw skip themselves when no capture context can be opened. The exit
// codes seen here are 0 for success, 1 for pictures that could not be written and 2 for a refused
// range.
class CaptureTool : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(fixtureAssets());
    // A folder per test: CTest runs the tests of this file side by side.
    out = fs::path(QUILLON_BINARY_DIR) / "sdl-thumbnails" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(out);
    fs::create_directories(out);
    engine::Application::SetDataPath(out);
    // The log is searched for messages later, so lines from an earlier test in the same process
    // must not be found.
    engine::Log::Clear();
  }
  fs::path out;
};

TEST_F(CaptureTool, WritesOnePictureNamedAfterEachLevelAndFramesTheBoardFromAbove) {
  std::string why;
  auto backend = openCapture(128, 128, why);
  if (!backend) GTEST_SKIP() << why;
  engine::Engine eng(std::move(backend));
  tools::registerCaptureLevelImageScene();
  ASSERT_TRUE(eng.world().LoadSceneNow("captureLevelImage"));
  auto* tool = eng.world().FindComponent<tools::captureLevelImage>();
  // The range has to be in place before the first frame runs. On the component, 1 to 3 gives
  // pictures 1 and 2 only, whereas runCaptureLevelImage(1, 2) does reach level 2.
  tool->startLevel = 1;
  tool->endLevel = 3;
  // The frame limit turns a tool that never finishes into a failure instead of a hang.
  ASSERT_TRUE(eng.runUntil([tool] { return tool->finished; }, 400));
  EXPECT_EQ(tool->captured, 2);
  for (int n : {1, 2}) {
    std::string error;
    engine::RgbaImage img = engine::PictureFile::read(out / ("Level" + std::to_string(n) + ".png"), error);
    ASSERT_FALSE(img.empty()) << error;
    EXPECT_EQ(img.width, 128);
  }
  EXPECT_FALSE(fs::exists(out / "Level3.png"));
  // Level 2 is 7 columns by 4 rows: framed by its width, from straight above at height 10.
  auto* cam = eng.world().Find("Main Camera")->GetComponent<engine::Camera>();
  EXPECT_TRUE(cam->orthographic);
  // A cell is 2 units, so 7 columns are 14 units wide and half of that is 7. The picture is
  // square, so the 4 rows, needing only 4, fit as well.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
  EXPECT_FLOAT_EQ(cam->transform().position().y, 10);
  EXPECT_EQ(cam->transform().eulerAngles(), (engine::Vec3{90, 0, 0}));
  auto* light = eng.world().Find("Directional Light")->GetComponent<engine::Light>();
  EXPECT_FLOAT_EQ(light->intensity, 0.6f);
  // The last board stays; the first one is gone.
  EXPECT_NE(eng.world().Find("Level2_WallObject0"), nullptr);
  // One more frame lets a removal still pending take effect before the first board is looked for.
  eng.step();
  EXPECT_EQ(eng.world().Find("Level1_WallObject0"), nullptr);
}

TEST_F(CaptureTool, AnUnwritableFolderIsReportedForEveryLevelAndNothingElseBreaks) {
  std::string why;
  auto backend = openCapture(64, 64, why);
  if (!backend) GTEST_SKIP() << why;
  // A plain file stands where a parent folder is needed, so nothing can be created below it.
  // Unlike a read-only folder, this also stops a user with full rights.
  std::ofstream(out / "a-file") << "in the way";
  engine::Application::SetDataPath(out / "a-file" / "folder");
  engine::Log::SetMuted(true);
  int code = tools::runCaptureLevelImage(1, 2, std::move(backend));
  engine::Log::SetMuted(false);
  EXPECT_EQ(code, 1);
  // Level 2 is the last of the range, so its message shows that the failure on level 1 did not end
  // the run.
  EXPECT_TRUE(engine::Log::Contains("The picture of level 2 could not be written"));
}

// The shipped thumbnails are drawn from the shipped packs; a pack changed without drawing its
// pictures again shows the player the old maps in the level list.
TEST_F(CaptureTool, TheShippedThumbnailsShowTheShippedLevels) {
  std::string why;
  auto backend = openCapture(128, 128, why);
  if (!backend) GTEST_SKIP() << why;
  const fs::path shipped = fs::path(QUILLON_SOURCE_DIR) / "assets";
  engine::Resources::SetRoot(shipped);
  ASSERT_EQ(tools::runCaptureLevelImage(1, 750, std::move(backend)), 0);
  std::vector<int> stale;
  for (int n = 1; n <= 750; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".png";
    std::string error;
    const auto drawn = engine::PictureFile::read(out / name, error);
    const auto kept = engine::PictureFile::read(shipped / "LevelImages" / name, error);
    ASSERT_FALSE(drawn.empty() || kept.empty()) << name << ": " << error;
    // Graphics drivers may draw edges slightly differently, so a small share of differing pixels
    // is accepted. Stale levels are collected rather than asserted one by one, which lets the
    // message give their number and the first of them.
    if (compare(drawn, kept).farPixels > 0.02) stale.push_back(n);
  }
  EXPECT_TRUE(stale.empty()) << stale.size() << " thumbnails differ from their levels, the first is level "
                             << (stale.empty() ? 0 : stale.front())
                             << "; draw them again with quillon-tool captureLevelImage";
}

TEST_F(CaptureTool, ARangeOutsideTheLevelsIsRefused) {
  // One range starts below level 1, one runs backwards and one ends just past 750. The null
  // backend shows that the range is checked before anything is drawn, so this test needs no
  // graphics.
  for (auto [from, to] : {std::pair{0, 3}, std::pair{5, 4}, std::pair{700, 751}})
    EXPECT_EQ(tools::runCaptureLevelImage(from, to, nullptr), 2) << from << ".." << to;
}

// Through quillon-tool: no range means every level, and the answer is the JSON object the
// other headless tools print; half a range is refused.
TEST_F(CaptureTool, TheCommandDrawsEveryLevelWithoutARangeAndAnswersInJson) {
  std::string why;
  // Only probes whether a context can be had: the temporary backend is gone before the program,
  // which opens its own, is started.
  if (!openCapture(16, 16, why)) GTEST_SKIP() << why;
  auto run = [&](const std::string& args) {
    // Error output is dropped so that only the JSON on standard output reaches the parser.
    const std::string cmd = std::string(QUILLON_TOOL_BINARY) + " captureLevelImage --assets " + QUILLON_SOURCE_DIR +
                            "/assets --data-dir " + out.string() + " --size 16 " + args + " 2>/dev/null";
    std::string text;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return std::pair{-1, text};
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) text.append(buf.data(), n);
    // pclose gives a wait status and not the exit code. A program ended by a signal has no exit
    // code and is returned as -1, which matches neither 0 nor 2.
    const int status = ::pclose(p);
    return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
  };
  const auto [code, text] = run("");
  ASSERT_EQ(code, 0) << text;
  const JsonValue answer = JsonValue::parse(text);
  EXPECT_EQ(answer["tool"].string(), "captureLevelImage");
  EXPECT_EQ(answer["scene"].string(), "captureLevelImage");
  EXPECT_EQ(answer["from"].integer(), 1);
  EXPECT_EQ(answer["to"].integer(), tools::kCaptureLastLevel);
  EXPECT_EQ(answer["captured"].integer(), tools::kCaptureLastLevel);
  EXPECT_EQ(answer["failed"].integer(), 0);
  EXPECT_EQ(answer["log"].kind(), JsonValue::Kind::Array);
  EXPECT_EQ(answer["labels"].kind(), JsonValue::Kind::Object);
  EXPECT_TRUE(fs::is_regular_file(out / ("Level" + std::to_string(tools::kCaptureLastLevel) + ".png")));
  for (const char* half : {"--from 3", "--to 3"}) EXPECT_EQ(run(half).first, 2) << half;
}

}  // namespace
}  // namespace quillon::testing
