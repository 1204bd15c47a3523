/** @file The in-level display in the level scene: captions and pictures by language, counters, Reset, the settings
 * button, the HUD's buttons. */
#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Key;

// Plays the level scene without a window and checks what the in-level display shows. Each test
// starts a level through the fixture, acts by pressing buttons found by object name, by sending
// keys or by calling the display and level control directly, then reads texts, pictures and popup
// states back. The language override and the rewarded-video hook belong to the process rather than
// to a game, so the destructor puts both back for the next test. Display work done once per frame
// needs a step before it can be checked, while a button's direct effect shows right after the
// press.
class UI_LevelTest : public LevelLoopTest {
 protected:
  ~UI_LevelTest() override {
    engine::Application::SetLanguageOverride("");
    // One test stores a lambda here that captures a local variable by reference. Left in place, it
    // would be called after that variable is gone.
    UI_Level::rewardedAdReady = nullptr;
  }
  // Runs no frame after the press, so the checks that follow see only what the handler did at
  // once. The ASSERTs leave only this helper: a missing button fails the test, but its remaining
  // lines still run.
  void tap(const std::string& name) {
    engine::GameObject* o = world().Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->Tap();
  }
  // The pointers belong to the scene now running, so call this after the level has started and
  // again after a restart.
  std::vector<SettingsPopup*> popups() {
    return {ui().GameSettings.get(),       ui().Msg_NoDiamond.get(),      ui().Msg_Confirm.get(),
            ui().Msg_LevelCompleted.get(), ui().Msg_VideoCompleted.get(), ui().Msg_RateConfirm.get()};
  }
  // Lets one test play several games, each from an empty data folder. The engine goes first, so
  // anything written while it shuts down lands in the folder about to be deleted and not in the
  // new one.
  void restartScratch() {
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
};

TEST_F(UI_LevelTest, CaptionsAndTheAutoSolvePictureComeFromTheDeviceLanguage) {
  struct Case {
    const char* language;
    std::string completed, earned, picture;
  };
  // Captions and picture fall back separately: Italian has its own captions but the English
  // picture, Dutch takes both from English. A bare "zh" counts as zh_CN, while zh_TW differs in
  // the completed caption and the picture yet shares the earned one. The space at the end of the
  // French text is part of the expected value.
  const Case cases[] = {
      {"en_GB.UTF-8", "Level completed", "You earned", "English-Auto-Solving"},
      {"fr_FR.UTF-8", "Niveau achevé", "Vous avez gagné ", "French-Auto-Solving"},
      {"it_IT", "Livello completato", "Hai guadagnato", "English-Auto-Solving"},
      {"zh_CN", "闯关成功", "你赚取了", "ChineseCN-Auto-Solving"},
      {"zh", "闯关成功", "你赚取了", "ChineseCN-Auto-Solving"},
      {"zh_TW", "闖關成功", "你赚取了", "Chinese-Auto-Solving"},
      {"nl_NL", "Level completed", "You earned", "English-Auto-Solving"},  // no set of its own
  };
  for (const Case& c : cases) {
    // Set before the scene starts, and every case gets a new engine, so this covers the language
    // read at start and not a switch during play.
    engine::Application::SetLanguageOverride(c.language);
    startWithBest({{1, kOpenRoom}}, 1, 4);
    EXPECT_EQ(ui().Msg_CompletedText->text, c.completed) << c.language;
    EXPECT_EQ(ui().Msg_EnrnText->text, c.earned) << c.language;
    EXPECT_EQ(ui().AutoSolvingImage->picture, c.picture) << c.language;
    EXPECT_EQ(ui().AutoSolvingImage2->picture, c.picture) << c.language;
    restartScratch();
  }
}

// The six German captions all differ, so two captions with swapped keys would fail here.
TEST_F(UI_LevelTest, EveryCaptionGetsItsKey) {
  engine::Application::SetLanguageOverride("de_DE");
  startWithBest({{1, kOpenRoom}}, 1, 4);
  EXPECT_EQ(ui().Msg_WatchText->text, "Sieh dir ein Video an, um 1 Diamant zu verdienen?");
  EXPECT_EQ(ui().Msg_EnrnText->text, "Sie haben");
  EXPECT_EQ(ui().Msg_CompletedText->text, "Stufe abgeschlossen");
  EXPECT_EQ(ui().Msg_Needs->text, "Brauche");
  EXPECT_EQ(ui().Msg_Spend->text, "Aufwenden");
  EXPECT_EQ(ui().msg_rate->text, "Bewerten Sie dieses Spiel 5 Sterne um 50 Diamanten zu verdienen?");
  EXPECT_EQ(ui().AutoSolvingImage->picture, "German-Auto-Solving");
}

TEST_F(UI_LevelTest, MissingAutoSolvePictureLeavesBothImagesEmptyAndTheRestWorks) {
  startLevel(1);  // the plain fixture packs carry no pictures
  EXPECT_EQ(ui().AutoSolvingImage->picture, "");
  EXPECT_EQ(ui().AutoSolvingImage2->picture, "");
  // The missing picture is reported by name in the log. The caption, the move and the step counter
  // after it show that start-up went on past the failed load.
  EXPECT_TRUE(engine::Log::Contains("English-Auto-Solving"));
  EXPECT_EQ(ui().Msg_Spend->text, "Spend");
  press(Key::Right);
  EXPECT_EQ(ui().StepsText->text, "1");
}

TEST_F(UI_LevelTest, StartClosesEveryPopupAndHidesTheBonusSign) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  for (SettingsPopup* p : popups()) EXPECT_FALSE(p->isOpen()) << p->gameObject().name;
  EXPECT_FALSE(ui().DiamondPlusOne->activeSelf());
  EXPECT_FALSE(ui().AddButton->activeSelf());
  EXPECT_EQ(ui().Title->text, "L1");
}

TEST_F(UI_LevelTest, CountersFollowTheBoardEveryFrameWhileALevelIsInPlay) {
  // Two boxes each stand just left of a goal. One push to the right brings the first home, giving
  // 1/2, and leaves the level unfinished, so the counters are still live for the undo.
  startWithBest({{1, {{"#######", "#@$.$.#", "#######"}, "R"}}}, 1, 4);
  eng->step();  // the board was built after this frame's display step
  EXPECT_EQ(ui().CompletedCountText->text, "0/2");
  EXPECT_EQ(ui().StepsText->text, "0");
  press(Key::Right);
  EXPECT_EQ(ui().CompletedCountText->text, "1/2");
  EXPECT_EQ(ui().StepsText->text, "1");
  press(Key::U);
  EXPECT_EQ(ui().CompletedCountText->text, "0/2");
  EXPECT_EQ(ui().StepsText->text, "0");
  // Outside play the texts must stay frozen: Steps is now 9, a value the label would show if the
  // frame still copied it.
  lc().IsGameMode = false;
  lc().Steps = 9;
  eng->step();
  EXPECT_EQ(ui().StepsText->text, "0");
}

TEST_F(UI_LevelTest, ResetClosesAllButTheRatingInvitationAndForgetsTheSettingsButton) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  // Opened through the display first, so that its settings flag is in use and the last check has
  // something to see cleared.
  ui().OpenSettings();
  for (SettingsPopup* p : popups()) p->Open();
  ui().DiamondPlusOne->SetActive(true);
  ui().Reset();
  // The expected value is worked out per popup: true for Msg_RateConfirm alone, false for the
  // other five.
  for (SettingsPopup* p : popups()) EXPECT_EQ(p->isOpen(), p == ui().Msg_RateConfirm.get()) << p->gameObject().name;
  EXPECT_FALSE(ui().DiamondPlusOne->activeSelf());
  EXPECT_FALSE(ui().flagIsSettingOpen);
}

// The button acts on flagIsSettingOpen and not on whether the panel is really open. The two can
// drift apart when the panel is closed directly, and that costs one press without visible effect.
TEST_F(UI_LevelTest, SettingsButtonTogglesByItsOwnFlag) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  SettingsPopup& panel = *ui().GameSettings;
  tap("SettingsButton");
  EXPECT_TRUE(panel.isOpen());
  EXPECT_TRUE(ui().flagIsSettingOpen);
  tap("SettingsButton");
  EXPECT_FALSE(panel.isOpen());
  EXPECT_FALSE(ui().flagIsSettingOpen);
  tap("SettingsButton");
  tap("GameSettingsCloseButton");  // the panel's own button keeps the flag in step
  EXPECT_FALSE(panel.isOpen());
  // Had the close button left the flag set, this press would only clear it and the panel would
  // stay shut.
  tap("SettingsButton");
  EXPECT_TRUE(panel.isOpen());
  // Closed behind the button's back, the next press only clears the flag.
  panel.Close();
  tap("SettingsButton");
  EXPECT_FALSE(panel.isOpen());
  EXPECT_FALSE(ui().flagIsSettingOpen);
  tap("SettingsButton");
  EXPECT_TRUE(panel.isOpen());
}

TEST_F(UI_LevelTest, MovingOnWithTheSettingsOpenClosesThemAndTheNextPressOpensThemAgain) {
  startWithBest({{1, kOnePush}, {2, kOpenRoom}}, 1, 1);
  tap("SettingsButton");
  ASSERT_TRUE(ui().GameSettings->isOpen());
  lc().NextLevel();
  EXPECT_FALSE(ui().GameSettings->isOpen());
  // Opens at the first press only if moving on cleared the flag along with closing the panel.
  tap("SettingsButton");
  EXPECT_TRUE(ui().GameSettings->isOpen());
}

TEST_F(UI_LevelTest, SettingsButtonShowsThePackTotalsOfTheLevelsPack) {
  startWithBest({{152, kOpenRoom}}, 152, 4);
  // Levels count from 1 and these arrays from 0, so index 150 is level 151, the first of the pack
  // 151 to 300. Level 150 at index 149 is the neighbour just outside: a range that began one too
  // early would show 5 stars and 80 steps instead of 2 and 30.
  lc().levelBestSteps2[150] = 30;
  lc().levelStars2[150] = 2;
  lc().levelBestSteps2[149] = 50;  // level 150, another pack
  lc().levelStars2[149] = 3;
  tap("SettingsButton");
  EXPECT_EQ(lc().WorldStartLevel, 151);
  EXPECT_EQ(lc().WorldEndLevel, 300);
  EXPECT_EQ(ui().ChallengeCompletedStarText->text, "2");
  EXPECT_EQ(ui().ChallengeCompletedStepsText->text, "30");
}

TEST_F(UI_LevelTest, WatchVideoButtonIsShownExactlyWhileARewardedVideoIsReady) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  eng->step();
  EXPECT_FALSE(ui().AddButton->activeSelf());  // no ad placements: nothing to show
  bool ready = true;
  // The lambda reads the local by reference, so changing `ready` changes the answer at the next
  // frame without setting the hook again.
  UI_Level::rewardedAdReady = [&ready] { return ready; };
  eng->step();
  EXPECT_TRUE(ui().AddButton->activeSelf());
  ready = false;
  eng->step();
  EXPECT_FALSE(ui().AddButton->activeSelf());
}

TEST_F(UI_LevelTest, ASecondDisplayInTheSceneRemovesItself) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  UI_Level* first = UI_Level::control.get();
  engine::GameObject& copy = world().Create("UI_Level copy");
  copy.AddComponent<UI_Level>();
  // The copy is removed while these frames run, so its reference must not be used afterwards; the
  // check searches by name instead.
  eng->runFrames(2);
  EXPECT_EQ(world().Find("UI_Level copy"), nullptr);
  EXPECT_EQ(UI_Level::control.get(), first);
}

TEST_F(UI_LevelTest, HudButtonsReachTheirOperations) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  press(Key::Up);
  tap("UndoButton");
  settle();
  EXPECT_EQ(lc().Steps, 0);
  press(Key::Up);
  tap("RestartButton");
  EXPECT_EQ(lc().Steps, 0);

  // The price is one diamond. With none the button opens the refusal, with one it asks first, and
  // confirming takes the balance from 1 to 0 and starts the solver.
  lc().coins = 0;
  tap("AutoSolveButton");
  EXPECT_TRUE(ui().Msg_NoDiamond->isOpen());
  EXPECT_EQ(ui().NoDiamondMessage->text, "x1");
  tap("NoDiamondCloseButton");
  EXPECT_FALSE(ui().Msg_NoDiamond->isOpen());

  lc().coins = 1;
  tap("AutoSolveButton");
  ASSERT_TRUE(ui().Msg_Confirm->isOpen());
  EXPECT_EQ(ui().ConfirmAutoSolvingMessage->text, "x1?");
  tap("ConfirmAutoSolveButton");
  EXPECT_FALSE(ui().Msg_Confirm->isOpen());
  EXPECT_EQ(lc().coins, 0);
  EXPECT_TRUE(lc().IsAutoSolving);
  // The solver plays its moves over many frames, so the popup has to be waited for.
  ASSERT_GT(framesUntil([this] { return ui().Msg_LevelCompleted->isOpen(); }), 0);

  // The completion popup's restart works although the input lock still holds.
  tap("CompletedRestartButton");
  EXPECT_FALSE(ui().Msg_LevelCompleted->isOpen());
  EXPECT_FALSE(lc().lockControlPad);
  EXPECT_TRUE(figure().RunCompleted);
  EXPECT_EQ(lc().Steps, 0);

  tap("MenuButton");
  EXPECT_TRUE(engine::Log::Contains("Scene 'Start'"));  // no menu scene in this test program
}

TEST_F(UI_LevelTest, NextLevelButtonMovesOn) {
  startWithBest({{1, kOnePush}, {2, kOpenRoom}}, 1, 1);
  press(Key::Right);
  ASSERT_GT(framesUntil([this] { return ui().Msg_LevelCompleted->isOpen(); }), 0);
  // Asked through the hierarchy, so the popup around the sign must be showing too. The later check
  // uses the sign's own switch, which a closed parent alone would not turn off.
  EXPECT_TRUE(ui().DiamondPlusOne->activeInHierarchy());
  tap("NextLevelButton");
  EXPECT_EQ(lc().currentLevel, 2);
  EXPECT_FALSE(ui().Msg_LevelCompleted->isOpen());
  EXPECT_FALSE(ui().DiamondPlusOne->activeSelf());
  EXPECT_EQ(ui().Title->text, "L2");
}

TEST_F(UI_LevelTest, EveryDocumentedButtonExists) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  // Buttons are looked up by these exact names, so renaming an object in the scene breaks its
  // lookup without any compile error.
  const char* names[] = {"SettingsButton",
                         "MenuButton",
                         "RestartButton",
                         "UndoButton",
                         "AutoSolveButton",
                         "WatchVideoButton",
                         "PadUp",
                         "PadDown",
                         "PadLeft",
                         "PadRight",
                         "GameSettingsCloseButton",
                         "RateOpenButton",
                         "NoDiamondWatchButton",
                         "NoDiamondCloseButton",
                         "ConfirmAutoSolveButton",
                         "ConfirmCloseButton",
                         "NextLevelButton",
                         "CompletedRestartButton",
                         "CompletedMenuButton",
                         "VideoCompletedCloseButton",
                         "RateButton",
                         "RateCloseButton"};
  for (const char* name : names) {
    engine::GameObject* o = world().Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->GetComponent<engine::Button>(), nullptr) << name;
  }
  for (const char* name : {"Msg_LevelCompleted", "StarsImage", "Main Camera", "Player"})
    EXPECT_NE(world().Find(name), nullptr) << name;
}

}  // namespace
}  // namespace quillon::testing
