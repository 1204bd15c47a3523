/** @file The menu at rest in a real window: its dancing figure drawn at a low rate, and not at all behind the level
 * list. */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdSwitches.hpp"
#include "engine/gl/RedrawPolicy.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "scenes/StartScene.hpp"
#include "screens/StartControl.hpp"
#include "tests/sdl/WindowFixture.hpp"

namespace quillon::testing {
namespace {

class MenuRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = fs::temp_directory_path() /
              ("quillon-menu-redraw-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    engine::Application::SetDataPath(scratch);
    engine::Resources::SetRoot(fixtureAssets());
    engine::Resources::ClearCache();
    engine::ads::AdSwitches::current() = engine::ads::AdSwitches{};
    engine::ads::AdSwitches::current().consent = engine::ads::ConsentMode::NotRequired;
    preferOffscreenWithoutDisplay();
    engine::WindowOptions opt;
    opt.width = 640;
    opt.height = 360;
    opt.vsync = false;
    std::string why;
    auto b = engine::SdlBackend::create(opt, why);
    if (!b) GTEST_SKIP() << "no window here: " << why;
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    scenes::enterMenu(eng->world());
    // Past the menu's own opening: the panels, the consent step, the first pictures.
    eng->runFrames(90);
  }
  void TearDown() override {
    eng.reset();
    engine::World::UnregisterScene("Start");
    engine::ads::AdSwitches::current() = engine::ads::AdSwitches{};
    engine::Resources::ClearCache();
    fs::remove_all(scratch);
  }

  // Pictures drawn over `frames` frames, and the frame time they took.
  std::int64_t drawnOver(int frames, double& seconds) {
    auto before = backend->framesDrawn();
    double start = engine::Time::time();
    eng->runFrames(frames);
    seconds = engine::Time::time() - start;
    return backend->framesDrawn() - before;
  }

  fs::path scratch;
  engine::SdlBackend* backend = nullptr;
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(MenuRedraw, TheStartScreenAtRestDrawsItsDanceAtTheLowRate) {
  double seconds = 0;
  auto drawn = drawnOver(60, seconds);
  EXPECT_GE(drawn, 2) << "the figure still dances";
  EXPECT_LE(static_cast<double>(drawn), seconds * engine::RedrawPolicy::kDanceRate + 2)
      << drawn << " pictures in " << seconds << " s";
}

TEST_F(MenuRedraw, TheLevelListHidesTheDanceAndDrawsNothingAtRest) {
  ASSERT_NE(StartControl::control.get(), nullptr);
  StartControl::control->GoToSelectLevel(1);
  // The list fills one item a frame.
  eng->runFrames(160);
  double seconds = 0;
  EXPECT_EQ(drawnOver(60, seconds), 0);
}

}  // namespace
}  // namespace quillon::testing
