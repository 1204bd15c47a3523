/** @file Tests of the settings object's single registration across scene loads, and of the wording lookup. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ui/Widgets.hpp"
#include "settings/Settings.hpp"
#include "settings/featureImageWording.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon {
namespace {

using engine::GameObject;
using engine::World;

// The locale variables as the test found them, put back afterwards.
class LocaleGuard {
 public:
  // Clears the three variables and the override, so a test starts from no language setting
  // whatever the machine running it uses.
  LocaleGuard() {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kNames[i]);
      // The text is copied before the variable is removed, because the pointer from getenv may no
      // longer be valid after unsetenv. An unset variable is kept as nullopt, apart from one that
      // was set but empty.
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
      ::unsetenv(kNames[i]);
    }
    engine::Application::SetLanguageOverride("");
  }
  // Puts each variable back as it was: one that was unset is removed again, not set to an empty
  // text. The override's earlier value was not saved, so it is only reset as in the constructor.
  ~LocaleGuard() {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) {
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kNames[i]);
      }
    }
    engine::Application::SetLanguageOverride("");
  }
  // A copy would restore the variables a second time, possibly over values set in between.
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

 private:
  // The index ties each name to its slot in saved_, so both arrays must keep the same length.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

class SettingsTest : public engine::testing::EngineTest {
 protected:
  static void SetUpTestSuite() {
    // A stand-in for the menu scene (it carries a settings object) and the level scene (it
    // does not), registered once for the whole program.
    World::RegisterScene("SettingsTestMenu", [](World& w) { w.Create("Settings").AddComponent<Settings>(); });
    // Without a settings object here, whatever the tests find after loading this scene must have
    // survived the load.
    World::RegisterScene("SettingsTestLevel", [](World& w) { w.Create("Level"); });
  }

  int settingsObjects() { return static_cast<int>(world().FindComponents<Settings>().size()); }

  // GoogleTest builds a new fixture object for each test, so the guard saves and restores around
  // every single one.
  LocaleGuard locale;
};

TEST_F(SettingsTest, FirstInstanceRegistersWithSoundAndMusicOnAndNothingChosen) {
  EXPECT_FALSE(Settings::control);
  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  ASSERT_TRUE(Settings::control);
  EXPECT_TRUE(Settings::control->IsSoundEnable);
  EXPECT_TRUE(Settings::control->IsMusicEnable);
  EXPECT_FALSE(Settings::control->IsFromLevel);
  EXPECT_EQ(Settings::control->SelectedPack, 0);
  EXPECT_EQ(Settings::control->SelectedLevel, 0);
  EXPECT_TRUE(Settings::control->gameObject().persistent);
}

// Plays menu, level, menu, menu. The pointer taken at the start proves identity: a new object with
// copied values would hold the right numbers and still fail.
TEST_F(SettingsTest, ReturningToTheMenuKeepsTheFirstObjectAndThePlayersChoices) {
  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  Settings* first = Settings::control.get();
  first->SelectedPack = 3;
  first->SelectedLevel = 312;

  ASSERT_TRUE(world().LoadSceneNow("SettingsTestLevel"));
  engine->step();
  ASSERT_EQ(Settings::control.get(), first);
  first->IsFromLevel = true;
  first->IsSoundEnable = false;  // switched off inside the level
  first->IsMusicEnable = false;

  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  engine->step();  // the copy is destroyed at the end of the frame
  EXPECT_EQ(settingsObjects(), 1);
  ASSERT_EQ(Settings::control.get(), first);
  EXPECT_EQ(first->SelectedPack, 3);
  EXPECT_EQ(first->SelectedLevel, 312);
  EXPECT_TRUE(first->IsFromLevel);
  EXPECT_FALSE(first->IsSoundEnable);
  EXPECT_FALSE(first->IsMusicEnable);

  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  engine->step();
  EXPECT_EQ(settingsObjects(), 1);
}

// In a scene reload the duplicate sits on an object of its own. Here both components share one
// object, so destroying that object to be rid of the duplicate would take the registered component
// with it.
TEST_F(SettingsTest, ASecondComponentOnTheRegisteredObjectLeavesTheObjectAlone) {
  auto& o = world().Create("Settings");
  o.AddComponent<Settings>();
  engine->step();
  o.AddComponent<Settings>();
  engine->step();
  EXPECT_FALSE(o.destroyed());
  EXPECT_EQ(Settings::control.get(), o.GetComponent<Settings>());
}

TEST_F(SettingsTest, ControlReadsEmptyOnceItsObjectIsDestroyedAndANewOneTakesOver) {
  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  Settings::control->SelectedLevel = 9;
  world().Destroy(Settings::control->gameObject());
  engine->step();
  EXPECT_FALSE(Settings::control);

  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  ASSERT_TRUE(Settings::control);
  // The 9 went with the old object; a new one starts from its defaults.
  EXPECT_EQ(Settings::control->SelectedLevel, 0);
}

TEST_F(SettingsTest, RestartingTheGameTurnsSoundOnAgain) {
  ASSERT_TRUE(world().LoadSceneNow("SettingsTestMenu"));
  Settings::control->IsSoundEnable = false;
  // The old engine must go first. The assignment below alone would build the new one while the old
  // still lived, and the check that control reads empty would have no moment to run.
  engine.reset();  // the process ends
  EXPECT_FALSE(Settings::control);
  engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
  ASSERT_TRUE(engine->world().LoadSceneNow("SettingsTestMenu"));
  ASSERT_TRUE(Settings::control);
  EXPECT_TRUE(Settings::control->IsSoundEnable);
}

// Each step sets a stronger source and leaves the weaker ones in place, so the order is tested
// too: LANG gives French, LC_MESSAGES overrules it with German, LC_ALL with traditional Chinese,
// and the override beats all three.
TEST_F(SettingsTest, WordingFollowsTheLocaleOnEveryCall) {
  EXPECT_EQ(Settings::getWording(19), "Start");  // no locale at all
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Settings::getWording(11), "Vous avez gagn\xC3\xA9 ");
  ::setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  EXPECT_EQ(Settings::getWording(19), "Anfang");
  ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(Settings::getWording(14), "Chinese-Auto-Solving");
  engine::Application::SetLanguageOverride("it");
  // Key 14 reads the same in Italian and English, so the set itself is checked as well.
  EXPECT_EQ(Settings::currentWordingSet(), WordingSet::Italian);
  EXPECT_EQ(Settings::getWording(14), "English-Auto-Solving");
  EXPECT_NO_THROW((void)Settings::getWording(29));
  engine::Application::SetLanguageOverride("");
  EXPECT_EQ(Settings::currentWordingSet(), WordingSet::TraditionalChinese);
  // The same key was valid two lines of checks earlier under Italian: the range follows the
  // current set.
  EXPECT_THROW((void)Settings::getWording(29), std::out_of_range);
  EXPECT_THROW((void)Settings::getWording(-1), std::out_of_range);
}

class FeatureImageWordingTest : public SettingsTest {
 protected:
  // The "unset" text tells an untouched label from a written one. The key is assigned after the
  // component is added, so it has to be read when the component starts, not when it is added.
  engine::Text& label(const char* name, int key) {
    GameObject& o = world().Create(name);
    auto& text = o.AddComponent<engine::Text>();
    text.text = "unset";
    o.AddComponent<featureImageWording>().index = key;
    return text;
  }
};

TEST_F(FeatureImageWordingTest, LabelTakesTheWordingOnceWhenItStarts) {
  engine::Application::SetLanguageOverride("es_ES");
  engine::Text& pack = label("Pack5", 25);
  EXPECT_EQ(pack.text, "unset");  // not before its start
  engine->step();
  EXPECT_EQ(pack.text, "Extremo");
  engine::Application::SetLanguageOverride("ru");
  engine->runFrames(3);
  EXPECT_EQ(pack.text, "Extremo");  // texts already set stay as they are
  engine::Text& later = label("Pack1", 21);
  engine->step();
  EXPECT_EQ(later.text, "\xD0\xB2\xD1\x85\xD0\xBE\xD0\xB4");  // вход
}

TEST_F(FeatureImageWordingTest, AKeyOutsideTheSetLeavesTheLabelAndLogsTheObject) {
  engine::Log::SetMuted(true);
  engine::Application::SetLanguageOverride("ja");
  engine::Text& text = label("ItalianOnly", 29);
  GameObject& bare = world().Create("NoLabel");
  // Key 0 exists in every set, so the missing text component is the only cause of this error.
  bare.AddComponent<featureImageWording>().index = 0;
  engine->step();
  // Unmuted before the checks, since a failing ASSERT returns at once and would leave the log
  // muted for later tests. Muted lines are still recorded, as the count of two shows.
  engine::Log::SetMuted(false);
  EXPECT_EQ(text.text, "unset");
  ASSERT_EQ(engine::Log::Lines().size(), 2U);
  EXPECT_TRUE(engine::Log::Contains("ItalianOnly"));
  EXPECT_TRUE(engine::Log::Contains("Japanese"));
  EXPECT_TRUE(engine::Log::Contains("NoLabel"));
  for (const auto& line : engine::Log::Lines()) EXPECT_EQ(line.level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace quillon
