/** @file Play that never fights the player: presses during a glide, held keys, presses during the build, locks while a
 * popup or a solved board shows, the view switch during the celebration, the half-built board. */
#include <string>

#include "engine/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Input;
using engine::Key;

class FairPlayTest : public LevelLoopTest {
 protected:
  /// Taps `key` in the next frame and runs that frame.
  void tapNow(Key key) {
    backend->tapKey(key);
    eng->step();
  }
  engine::Button& buttonNamed(const std::string& name) {
    engine::GameObject* o = world().Find(name);
    EXPECT_NE(o, nullptr) << name;
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    EXPECT_NE(b, nullptr) << name << " is no button";
    return *b;
  }
  /// Ends the level scene and empties the test's folder, for the next case of a table.
  void fresh() {
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
  engine::Camera& camera() { return *world().Find("Main Camera")->GetComponent<engine::Camera>(); }
  std::string labelText(const std::string& name) {
    engine::GameObject* o = world().Find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no label " + name + ">";
  }
};

// kOpenRoom: the figure at row 2, column 1; the box at column 3, the target at column 6; rows 1
// and 3 are open floor.
TEST_F(FairPlayTest, APressDuringTheGlideIsPlayedWhenItEndsAndTheNewestWins) {
  struct Case {
    std::vector<std::pair<Key, int>> presses;  // key, frames run after it
    std::string history;
  };
  const Case cases[] = {
      // Right then Down 200 ms apart used to lose the Down.
      {{{Key::Right, 12}, {Key::Down, 0}}, "RD"},
      // Two quick presses used to give one step.
      {{{Key::Right, 3}, {Key::Right, 0}}, "RS"},
      // Two presses during one glide: one step is remembered, the newest.
      {{{Key::Right, 3}, {Key::Up, 3}, {Key::Down, 0}}, "RD"},
  };
  for (const Case& c : cases) {
    startWithBest({{1, kOpenRoom}}, 1, 4);
    for (const auto& [key, frames] : c.presses) {
      tapNow(key);
      eng->runFrames(frames);
    }
    settle();
    eng->runFrames(40);
    EXPECT_EQ(lc().StepsHistory, c.history);
    fresh();
  }
}

TEST_F(FairPlayTest, AHeldArrowKeyWalksAtTheGlidesPaceAndStopsWhenReleased) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  press(Key::Up);  // onto the open top row
  backend->schedule([] { Input::pressKey(Key::Right); });
  eng->runFrames(50);  // steps start in frames 1, 22 and 43
  backend->schedule([] { Input::releaseKey(Key::Right); });
  eng->step();
  settle();
  eng->runFrames(40);
  EXPECT_EQ(lc().StepsHistory, "URRR");
}

TEST_F(FairPlayTest, NothingPressedDuringTheBoardBuildMovesAnything) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().StartSelectLevel();  // the same level again: a fresh build of two frames
  ASSERT_FALSE(lc().boardBuilt());
  backend->schedule([] { Input::pressKey(Key::Up); });
  eng->step();
  buttonNamed("PadRight").Press();  // held through the build
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  eng->runFrames(60);
  EXPECT_EQ(lc().Steps, 0) << lc().StepsHistory;
  buttonNamed("PadRight").Release();
  backend->schedule([] { Input::releaseKey(Key::Up); });
  eng->step();
  press(Key::Up);  // a press after the build walks as ever
  EXPECT_EQ(lc().StepsHistory, "U");
}

TEST_F(FairPlayTest, WhileAPopupIsOpenNoKeyPadOrUndoMovesTheFigure) {
  const char* popups[] = {"GameSettings", "Msg_NoDiamond", "Msg_Confirm", "Msg_VideoCompleted", "Msg_RateConfirm"};
  for (const char* name : popups) {
    startWithBest({{1, kOpenRoom}}, 1, 4);
    press(Key::Up);
    world().Find(name)->SetActive(true);
    press(Key::Right);
    press(Key::U);
    buttonNamed("PadDown").Press();
    eng->runFrames(30);
    buttonNamed("PadDown").Release();
    lc().RestartLevelCheck();
    EXPECT_EQ(lc().StepsHistory, "U") << "behind " << name;
    world().Find(name)->SetActive(false);
    press(Key::Right);
    EXPECT_EQ(lc().StepsHistory, "UR") << "after " << name << " closed";
    fresh();
  }
}

TEST_F(FairPlayTest, ASolvedBoardTakesNoMoreStepsAndThePopupShowsTheRecordedCount) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("rRRR");
  ASSERT_FALSE(figure().RunCompleted);
  for (Key k : {Key::Left, Key::Up, Key::Down, Key::Left}) {
    tapNow(k);
    eng->runFrames(25);
  }
  ASSERT_GT(framesUntil([this] { return popupOpen(ui().Msg_LevelCompleted); }), 0);
  press(Key::Left);
  EXPECT_EQ(lc().StepsHistory, "RSSS");
  EXPECT_EQ(ui().LevelCompletedText->text, "4");
  EXPECT_EQ(saved().levelBestSteps2[0], 4);
}

TEST_F(FairPlayTest, TheViewSwitchDuringTheCelebrationKeepsTheCloseUpAndCountsForTheNextBoard) {
  startWithBest({{1, kOpenRoom}, {2, kOpenRoom}}, 1, 4);
  play("rRRR");
  lc().enable3DTog->SetIsOn(false);
  EXPECT_FALSE(camera().orthographic) << "the celebration's close-up turned top-down";
  ASSERT_GT(framesUntil([this] { return popupOpen(ui().Msg_LevelCompleted); }), 0);
  EXPECT_FALSE(camera().orthographic);
  press(Key::N);
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  EXPECT_TRUE(camera().orthographic) << "the choice made during the celebration was lost";
}

TEST_F(FairPlayTest, TheViewChosenIsKeptWhenTheLevelSceneIsEnteredAgain) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  lc().enable3DTog->SetIsOn(false);
  ASSERT_TRUE(camera().orthographic);
  world().LoadSceneNow("Game");
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  EXPECT_FALSE(lc().enable3DTog->isOn());
  EXPECT_TRUE(camera().orthographic);
}

TEST_F(FairPlayTest, TheBoardIsCoveredAndTheCountersAreEmptyUntilItStands) {
  usePacks({{1, kOpenRoom}, {2, kOpenRoom}});
  auto b = std::make_unique<engine::HeadlessBackend>();
  backend = b.get();
  eng = std::make_unique<engine::Engine>(std::move(b));
  Settings& settings = world().Create("Settings").AddComponent<Settings>();
  settings.SelectedLevel = 1;
  scenes::registerGameScene();
  world().LoadSceneNow("Game");
  // The scene's first board stands in its first frame: no frame shows a half-built one.
  eng->step();
  ASSERT_TRUE(lc().boardBuilt());
  EXPECT_FALSE(world().Find("BoardCurtain")->activeInHierarchy());
  EXPECT_EQ(labelText("CompletedCountText"), "0/1");
  // A later board covers the old one's place while it is built.
  settings.SelectedLevel = 2;
  lc().StartSelectLevel();
  int covered = 0;
  while (!lc().boardBuilt()) {
    eng->step();
    if (lc().boardBuilt()) break;
    ++covered;
    EXPECT_EQ(labelText("CompletedCountText"), "") << "a half-built frame shows the counters";
    engine::GameObject* curtain = world().Find("BoardCurtain");
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->activeInHierarchy());
    ASSERT_LT(covered, 60);
  }
  EXPECT_EQ(covered, LevelControl::kBuildFrames - 1);
  // The frame in which the board stands shows it.
  EXPECT_FALSE(world().Find("BoardCurtain")->activeInHierarchy());
  EXPECT_EQ(labelText("CompletedCountText"), "0/1");
}

TEST_F(FairPlayTest, CountersAreLabelledAndShowPushesAndTheLevelsRecord) {
  engine::Application::SetLanguageOverride("fr");
  startWithBest({{1, kOpenRoom}}, 1, 4);
  eng->step();
  EXPECT_EQ(labelText("UI_Game_StepCaption"), "Pas");
  EXPECT_EQ(labelText("UI_Game_PushCaption"), "Poussées");
  EXPECT_EQ(labelText("UI_Game_BestCaption"), "Record");
  EXPECT_EQ(labelText("UI_Game_TargetCaption"), "Sur cible");
  EXPECT_EQ(labelText("enableMusicTogLabel"), "Musique");
  EXPECT_EQ(labelText("enableSoundTogLabel"), "Son");
  EXPECT_EQ(labelText("LevelBestText"), "-");
  play("urdR");
  EXPECT_EQ(labelText("StepsText"), "4");
  EXPECT_EQ(labelText("PushesText"), "1");
  engine::Application::SetLanguageOverride("");
}

TEST_F(FairPlayTest, TheTopDownViewShowsTheFigureAtLeastHalfACellWide) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  // The figure's body is 0.76 units across (0.62 of the model at its scale of 1.22); a cell is 2.
  constexpr float kBodyWidth = 0.62f * 1.22f;
  engine::Transform& player = world().Find("Player")->transform();
  EXPECT_FLOAT_EQ(player.localScale().x, 1.0f);
  lc().enable3DTog->SetIsOn(false);
  EXPECT_GE(kBodyWidth * player.localScale().x, 1.0f);
  EXPECT_GE(kBodyWidth * player.localScale().z, 1.0f);
  EXPECT_FLOAT_EQ(player.localScale().y, 1.0f);
  lc().enable3DTog->SetIsOn(true);
  EXPECT_FLOAT_EQ(player.localScale().x, 1.0f);
}

TEST_F(FairPlayTest, SwitchesLookLikeSwitchesWithTheKnobOnTheSideOfTheirState) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  for (const engine::Ref<engine::Toggle>* field : {&lc().enable3DTog, &lc().enableMusicTog, &lc().enableSoundTog}) {
    engine::Toggle& toggle = **field;
    const std::string name = toggle.gameObject().name;
    const auto* track = toggle.gameObject().GetComponent<engine::RectTransform>();
    EXPECT_GT(track->sizeDelta.x, 1.5f * track->sizeDelta.y) << name << " is no pill-shaped track";
    // A knob at the track's left end while off, at its right end while on.
    engine::GameObject* offKnob = world().Find(name + "KnobOff");
    engine::GameObject* onKnob = world().Find(name + "KnobOn");
    ASSERT_NE(offKnob, nullptr) << name << " has no knob";
    ASSERT_NE(onKnob, nullptr) << name << " has no knob";
    const auto* off = offKnob->GetComponent<engine::RectTransform>();
    const auto* on = onKnob->GetComponent<engine::RectTransform>();
    EXPECT_EQ(off->anchorMin.x, 0.0f) << name;
    EXPECT_EQ(on->anchorMin.x, 1.0f) << name;
    engine::GameObject* onLook = world().Find(name + "Check");
    toggle.SetIsOn(false);
    EXPECT_FALSE(onLook->activeSelf()) << name;
    toggle.SetIsOn(true);
    EXPECT_TRUE(onLook->activeSelf()) << name;
  }
}

}  // namespace
}  // namespace quillon::testing
