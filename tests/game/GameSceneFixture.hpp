/** @file A headless level scene per test: fixture packs, a fresh data folder, a settings object and helpers to step it. */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "scenes/GameScene.hpp"
#include "settings/Settings.hpp"

namespace quillon::testing {

inline std::filesystem::path fixturePacks() { return std::filesystem::path(QUILLON_SOURCE_DIR) / "tests/game/fixtures/scene"; }

/// One level of a generated pack: its map rows and its solution.
struct PackLevel {
  std::vector<std::string> rows;
  std::string solution;
};

/// Writes an "Entrance" pack (and the other four, empty) holding `levels` under `dir`.
inline void writePack(const std::filesystem::path& dir, const std::map<int, PackLevel>& levels) {
  std::filesystem::create_directories(dir / "levels");
  std::ofstream out(dir / "levels/Entrance.txt", std::ios::binary | std::ios::trunc);
  for (const auto& [number, level] : levels) {
    out << "Level " << number << "\n\n";
    for (const auto& row : level.rows) out << row << "\n";
    out << "\nAuthor: Fixture\nSolution:\n" << level.solution << "\n\n";
  }
}

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("quillon-game-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
    engine::Application::SetDataPath(scratch / "data");
    engine::Resources::SetRoot(fixturePacks());
    engine::Resources::ClearCache();
    engine::Log::Clear();
    engine::Log::SetMuted(true);
  }
  ~GameSceneTest() override {
    eng.reset();
    engine::Log::SetMuted(false);
    std::filesystem::remove_all(scratch);
  }

  /// Builds the scene "Game" for `level` and runs frames until its board stands.
  void startLevel(int level) {
    auto b = std::make_unique<engine::HeadlessBackend>();
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    engine::GameObject& s = eng->world().Create("Settings");
    settings = &s.AddComponent<Settings>();
    settings->SelectedLevel = level;
    scenes::registerGameScene();
    eng->world().LoadSceneNow("Game");
    ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60)) << "the board never stood";
  }

  LevelControl& lc() { return *LevelControl::control; }
  LevelMove& figure() { return *LevelMove::Instance; }
  engine::World& world() { return eng->world(); }

  [[nodiscard]] bool atRest() { return figure().isAtRest() && (!figure().boxmove || figure().isBoxAtRest()); }
  /// Frames until the figure and the box moved last stand still; the number of frames run.
  int settle(int maxFrames = 600) {
    int frames = 0;
    while (!atRest() && frames < maxFrames) {
      eng->step();
      ++frames;
    }
    return frames;
  }
  /// The key goes down in the next frame (which is run); then frames until rest.
  void press(engine::Key key) {
    backend->tapKey(key);
    eng->step();
    settle();
  }

  /// Names of the live objects with a tag, in creation order.
  std::vector<std::string> named(const std::string& tag) {
    std::vector<std::string> out;
    for (engine::GameObject* o : world().FindAllWithTag(tag)) out.push_back(o->name);
    return out;
  }

  std::filesystem::path scratch;
  std::unique_ptr<engine::Engine> eng;
  engine::HeadlessBackend* backend = nullptr;
  Settings* settings = nullptr;
};

}  // namespace quillon::testing
