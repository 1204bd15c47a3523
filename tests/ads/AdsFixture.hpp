/** @file A headless run with the menu scene's three survivors (settings, ad placements, consent step) and helpers to drive the local ad layer. */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdControl.hpp"
#include "ads/ConsentManager.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdSwitches.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/ui/Widgets.hpp"
#include "settings/Settings.hpp"

namespace quillon::testing {

/// Objects that a button press or a test looks up by name.
inline engine::Button* buttonNamed(const std::string& name) {
  engine::GameObject* o = engine::World::current().Find(name);
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("quillon-ads-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
    engine::Application::SetDataPath(scratch / "data");
    engine::Resources::SetRoot(std::filesystem::path(QUILLON_SOURCE_DIR) / "tests/game/fixtures");
    engine::Resources::ClearCache();
    engine::Log::SetMuted(true);
    switches() = engine::ads::AdSwitches{};
    switches().consent = engine::ads::ConsentMode::NotRequired;
    // The menu scene as far as the ad layer sees it; the real one adds the screens.
    engine::World::RegisterScene("AdsMenu", [this](engine::World& w) {
      w.Create("Settings").AddComponent<Settings>();
      w.Create("AdControl").AddComponent<AdControl>();
      auto& consent = w.Create("ConsentManager").AddComponent<ConsentManager>();
      if (withExplainer) {
        engine::GameObject& panel = w.Create("Explainer");
        consent.explainerPanel = &panel;
      }
    });
    launch();
  }
  ~AdsTest() override {
    eng.reset();
    switches() = engine::ads::AdSwitches{};
    engine::Log::SetMuted(false);
    std::filesystem::remove_all(scratch);
  }

  /// A fresh process as far as the game is concerned: a new engine, consent not yet handled.
  void launch() {
    eng.reset();
    ConsentManager::_handled = false;
    auto b = std::make_unique<engine::HeadlessBackend>();
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    engine::Log::Clear();
  }
  void openMenu() { eng->world().LoadSceneNow("AdsMenu"); }
  /// Opens the menu and runs until the placements have loaded (or `frames` ran).
  void openMenuAndSettle(int frames = 10) {
    openMenu();
    eng->runFrames(frames);
  }

  static engine::ads::AdSwitches& switches() { return engine::ads::AdSwitches::current(); }
  static engine::ads::AdNetwork::Stats& stats() { return engine::ads::AdNetwork::stats(); }
  AdControl& ads() { return *AdControl::control; }
  /// Index of the first log line containing `text`, or -1.
  static int logIndex(const std::string& text) {
    const auto& lines = engine::Log::Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  static int logCount(const std::string& text) {
    int n = 0;
    for (const auto& l : engine::Log::Lines())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }
  /// Taps a button of the overlay or the scene by object name; false when there is none.
  bool tap(const std::string& name) {
    engine::Button* b = buttonNamed(name);
    if (!b) return false;
    b->Tap();
    return true;
  }

  bool withExplainer = false;
  std::filesystem::path scratch;
  std::unique_ptr<engine::Engine> eng;
  engine::HeadlessBackend* backend = nullptr;
};

}  // namespace quillon::testing
