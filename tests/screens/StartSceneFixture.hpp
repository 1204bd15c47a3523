/** @file A headless menu scene per test: its own assets folder (packs, a few level pictures), a fresh data folder, helpers to press its buttons. */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Resources.hpp"
#include "engine/ui/Widgets.hpp"
#include "progress/ProgressStore.hpp"
#include "scenes/StartScene.hpp"
#include "screens/StartControl.hpp"
#include "settings/Settings.hpp"
#include "tests/ads/AdsFixture.hpp"

namespace quillon::testing {

class StartSceneTest : public AdsTest {
 protected:
  StartSceneTest() {
    std::filesystem::create_directories(scratch / "assets/levels");
    std::filesystem::create_directories(scratch / "assets/LevelImages");
    // One small level in each of the first and third packs; pictures for levels 1 and 301 only.
    std::ofstream(scratch / "assets/levels/Entrance.txt")
        << "; Level 1\n\n#####\n#@$.#\n#####\n\nAuthor: Fixture\nSolution:\nR\n\n";
    std::ofstream(scratch / "assets/levels/Medium.txt")
        << "; Level 301\n\n######\n#@ $.#\n######\n\nAuthor: Fixture\nSolution:\nRR\n\n";
    for (const char* pic : {"Level1.png", "Level301.png"}) std::ofstream(scratch / "assets/LevelImages" / pic) << "png";
    engine::Resources::SetRoot(scratch / "assets");
    scenes::registerStartScene();
  }
  ~StartSceneTest() override {
    eng.reset();
    // Other tests of this program run the level scene alone, without a menu to go back to.
    engine::World::UnregisterScene("Start");
    engine::Resources::ClearCache();
  }

  /// A fresh process on the menu scene, a few frames in.
  void launch() {
    AdsTest::launch();
    eng->world().LoadSceneNow("Start");
    eng->runFrames(3);
  }
  /// Writes a save file holding `record` (as a level scene would have).
  void save(const ChallengeData& record) { ASSERT_TRUE(ProgressStore().save(record)); }

  StartControl& menu() { return *StartControl::control; }
  Settings& settings() { return *Settings::control; }
  engine::World& world() { return eng->world(); }
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = world().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  /// Presses the button on object `name` and runs one frame.
  void tap(const std::string& name) {
    auto* b = object(name).GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << name;
    b->Tap();
    eng->step();
  }
  /// Runs frames until the level list's fill has reached every item.
  void fillList() { eng->runFrames(152); }
  std::string text(const std::string& name) {
    auto* t = object(name).GetComponentInChildren<engine::Text>();
    return t ? t->text : "(no text)";
  }
  /// The four pictures of a level item: background, level, mark, stars.
  std::vector<std::string> pictures(int slot) {
    std::vector<std::string> out;
    engine::GameObject& item = object("Level (" + std::to_string(slot) + ")");
    out.push_back(item.GetComponent<engine::Image>()->picture);
    for (engine::Transform* child : item.transform().children())
      if (auto* image = child->gameObject().GetComponent<engine::Image>()) out.push_back(image->picture);
    return out;
  }
  int clicks() {
    int n = 0;
    for (const auto& clip : backend->headlessAudio().played())
      if (clip == "Click") ++n;
    return n;
  }
};

}  // namespace quillon::testing
