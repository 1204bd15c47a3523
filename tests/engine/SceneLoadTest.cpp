/** @file Background scene loads read the scene's declared files over several frames, and platform callbacks arrive on the main thread. */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.hpp"
#include "engine/MainThread.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"

namespace quillon::engine::testing {
namespace {

// Runs scene loads that read declared files ahead, and work posted to the main thread, in a real
// engine stepped by hand. A load reads a limited number of bytes per frame while the old scene
// keeps running, then swaps the scenes in a last frame. Files are made in a temporary folder per
// process, which the fixture removes at the end.
class SceneLoadTest : public EngineTest {
 protected:
  SceneLoadTest() {
    dir = std::filesystem::temp_directory_path() / ("quillon-sceneload-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~SceneLoadTest() override {
    // The cache is static and would otherwise carry texts read ahead here into later tests.
    Resources::ClearCache();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path file(const std::string& name, size_t bytes) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
    return p;
  }
  std::filesystem::path dir;
};

TEST_F(SceneLoadTest, ProgressFollowsTheBytesReadAndTheSceneComesLast) {
  std::vector<std::filesystem::path> files;
  // Each file is exactly one frame's budget, so a frame reads one file and progress moves in even
  // quarters.
  for (int i = 0; i < 4; ++i) files.push_back(file("big" + std::to_string(i), World::kPreloadBytesPerFrame));
  World::RegisterScene("Heavy", [](World& w) { w.Create("heavy arrived"); });
  // Captures a copy of the list, because the registered function is kept beyond this scope.
  World::SetScenePreload("Heavy", [files] { return files; });
  world().Create("old");
  auto load = world().LoadSceneAsync("Heavy");
  std::vector<float> seen;
  // The limit of 20 frames ends the test if the load never finishes.
  while (!load->isDone && seen.size() < 20) {
    engine->step();
    seen.push_back(load->progress);
    if (!load->isDone) {
      EXPECT_NE(world().Find("old"), nullptr) << "the old scene runs until the new one is read";
      EXPECT_EQ(world().Find("heavy arrived"), nullptr);
    }
  }
  // One file of the per-frame byte budget a frame: a quarter, a half, three quarters, all
  // read (0.9), then the build.
  ASSERT_EQ(seen.size(), 5u);
  // Reading accounts for 0.9 of the progress, so one file of four gives 0.225; the last 0.1 comes
  // with the build of the scene.
  EXPECT_FLOAT_EQ(seen[0], 0.9f * 0.25f);
  EXPECT_FLOAT_EQ(seen[1], 0.9f * 0.5f);
  EXPECT_FLOAT_EQ(seen[3], 0.9f);
  EXPECT_FLOAT_EQ(seen[4], 1.0f);
  EXPECT_EQ(load->bytesRead, 4 * World::kPreloadBytesPerFrame);
  EXPECT_NE(world().Find("heavy arrived"), nullptr);
  EXPECT_EQ(world().Find("old"), nullptr);
}

TEST_F(SceneLoadTest, PreloadedTextIsServedOnceThenReadFresh) {
  auto pack = file("Pack.txt", 0);
  std::ofstream(pack) << "first";
  Resources::SetRoot(dir);
  ASSERT_TRUE(Resources::Preload(pack));
  // Rewritten after the preload, so the two texts tell whether a lookup was served from memory or
  // from disk.
  std::ofstream(pack) << "second";
  EXPECT_EQ(Resources::LoadText("Pack"), "first");  // what the load read ahead
  EXPECT_EQ(Resources::LoadText("Pack"), "second");
}

TEST_F(SceneLoadTest, AMissingDeclaredFileIsAnErrorLineAndTheLoadStillEnds) {
  World::RegisterScene("Gappy", [](World& w) { w.Create("gappy arrived"); });
  World::SetScenePreload("Gappy", [this] { return std::vector<std::filesystem::path>{dir / "absent.png"}; });
  Log::SetMuted(true);
  auto load = world().LoadSceneAsync("Gappy");
  EXPECT_TRUE(engine->runUntil([&] { return load->isDone; }, 10));
  Log::SetMuted(false);
  // Muting does not stop lines from being recorded, so the error can still be looked up.
  EXPECT_TRUE(Log::Contains("absent.png"));
  EXPECT_NE(world().Find("gappy arrived"), nullptr);
}

TEST_F(SceneLoadTest, PostedWorkRunsOnTheMainThreadInFrameOrder) {
  std::vector<std::string> order;
  std::thread::id mainId = std::this_thread::get_id(), ranOn;
  // Joined before the next post, so its work is first in the queue and the expected order is
  // fixed.
  std::thread([&] {
    MainThread::Post([&] {
      ranOn = std::this_thread::get_id();
      order.push_back("from thread");
    });
  }).join();
  // The delay counts from the frame that first sees the post, frame 1; 0.1 s is six more frames,
  // hence frame 7.
  MainThread::PostAfter(0.1, [&] { order.push_back("after 0.1 s at frame " + std::to_string(Time::frameCount())); });
  MainThread::Post([&] {
    order.push_back("second");
    // Posted during frame 1 while the queue is being run, it waits for frame 2; a callback that
    // posts again therefore cannot keep one frame going forever.
    MainThread::Post([&] { order.push_back("posted while running, frame " + std::to_string(Time::frameCount())); });
  });
  EXPECT_TRUE(order.empty());  // nothing runs inside Post
  engine->runFrames(10);
  EXPECT_EQ(ranOn, mainId);
  EXPECT_EQ(order, (std::vector<std::string>{"from thread", "second", "posted while running, frame 2",
                                             "after 0.1 s at frame 7"}));
  EXPECT_EQ(MainThread::pending(), 0u);
}

}  // namespace
}  // namespace quillon::engine::testing
