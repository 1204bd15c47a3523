/** @file Arrow keys in a real SDL window: a held key walks at the glide's pace whatever the system's key repeat
 * sends, and two quick presses give two steps. */
#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "scenes/GameScene.hpp"
#include "settings/Settings.hpp"
#include "tests/sdl/WindowFixture.hpp"

namespace quillon::testing {
namespace {

// A corridor of seven free cells to the right of the figure, so a held key has room to walk.
constexpr const char* kCorridor = R"(; Level 1

##########
#@      .#
#  $     #
##########

Author: Key repeat test
Solution:
dRRRRRRuR
)";

// A cell is 2 units and the figure covers 6 units a second.
constexpr double kGlideSeconds = 2.0 / 6.0;

class KeyRepeat : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assets and save file of this test's own, as CTest runs window tests side by side.
    const fs::path root = fs::path(QUILLON_BINARY_DIR) / "sdl-test-data" /
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "assets" / "levels");
    for (const char* d : {"fonts", "ui", "sounds"})
      fs::create_directory_symlink(fs::path(QUILLON_SOURCE_DIR) / "assets" / d, root / "assets" / d);
    std::ofstream(root / "assets" / "levels" / "Entrance.txt") << kCorridor;
    engine::Resources::SetRoot(root / "assets");
    engine::Application::SetDataPath(root / "data");

    std::string why;
    auto b = openWindow(why);
    if (!b) GTEST_SKIP() << "no window here: " << why;
    eng = std::make_unique<engine::Engine>(std::move(b));
    eng->world().Create("Settings").AddComponent<Settings>().SelectedLevel = 1;
    scenes::registerGameScene();
    eng->world().LoadSceneNow("Game");
    ASSERT_TRUE(eng->runUntil([] { return LevelControl::control->boardBuilt(); }, 60));
    eng->runFrames(3);
  }

  static void push(Uint32 type, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDLK_RIGHT;
    e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    SDL_PushEvent(&e);
  }

  static int steps() { return LevelControl::control->Steps; }
  static bool atRest() { return LevelMove::Instance->isAtRest(); }

  void settle() {
    ASSERT_TRUE(eng->runUntil([] { return atRest(); }, 600));
    eng->runFrames(5);
  }

  std::unique_ptr<engine::Engine> eng;
};

TEST_F(KeyRepeat, AHeldArrowWalksAtTheGlidesPaceWhateverTheRepeatSends) {
  // The system's repeat arrives far faster than the glide: here a repeat in every frame.
  push(SDL_KEYDOWN);
  std::vector<double> starts;
  double longestFrame = 0;
  int seen = steps();
  const double from = engine::Time::time();
  while (engine::Time::time() - from < 1.2) {
    eng->step();
    longestFrame = std::max(longestFrame, static_cast<double>(engine::Time::deltaTime()));
    if (steps() != seen) {
      seen = steps();
      starts.push_back(engine::Time::time());
    }
    push(SDL_KEYDOWN, true);
  }
  push(SDL_KEYUP);
  const int atRelease = steps();
  settle();

  // Held for 1.2 s: the first step at once, then one each time the last one arrives.
  EXPECT_GE(atRelease, 3);
  EXPECT_LE(atRelease, 5);
  EXPECT_EQ(steps(), atRelease) << "the repeats queued steps that play after the release";
  EXPECT_EQ(LevelControl::control->StepsHistory, std::string(static_cast<size_t>(atRelease), 'R'));
  ASSERT_GE(starts.size(), 2u);
  for (size_t i = 1; i < starts.size(); ++i) {
    const double gap = starts[i] - starts[i - 1];
    // The glide's first frame moves the figure too, so a step may begin one frame short of it.
    EXPECT_GE(gap, kGlideSeconds - longestFrame - 1e-3) << "step " << i + 1 << " began before the last one arrived";
    EXPECT_LE(gap, kGlideSeconds + 2 * longestFrame + 1e-3) << "step " << i + 1 << " waited past the arrival";
  }
}

TEST_F(KeyRepeat, TwoQuickPressesGiveTwoSteps) {
  push(SDL_KEYDOWN);
  push(SDL_KEYUP);
  // A frame counts at most 0.1 s and a glide lasts a third of one, so the next press, read in
  // the frame after the first step began, falls inside its glide however slow the frames are.
  ASSERT_TRUE(eng->runUntil([] { return steps() == 1; }, 10));
  ASSERT_FALSE(atRest());
  push(SDL_KEYDOWN);
  push(SDL_KEYUP);
  settle();
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(LevelControl::control->StepsHistory, "RR");
}

}  // namespace
}  // namespace quillon::testing
