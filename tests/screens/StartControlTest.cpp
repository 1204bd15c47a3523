/** @file The menu scene: first launch, pack counters, navigation, the level list's fill, level presses, the loading
 * bar, coming back from a level, the sound switch. */
#include <gtest/gtest.h>

#include "StartSceneFixture.hpp"
#include "ads/AdControl.hpp"
#include "engine/Animator.hpp"
#include "engine/ThreadTeam.hpp"
#include "game/LevelControl.hpp"
#include "game/search/HintTableBuild.hpp"
#include "screens/StartControl.hpp"

namespace quillon::testing {
namespace {

// Drives the menu scene through the StartSceneTest fixture. A test may save a ChallengeData
// record, then launches the menu, presses buttons by name or calls the menu's methods directly,
// steps the engine, and compares labels, pictures, shared settings and the active scene. A record
// has to be saved before the scene that should show it is loaded. Tests that enter a level step
// until LevelControl::control exists and its board is built, because the load is spread over
// several frames.
class StartControlTest : public StartSceneTest {
 protected:
  // A missing ad control or banner view answers false, just like a hidden banner. The pack-button
  // test sees true first, so its later false means the banner went away.
  bool bannerOnScreen() {
    const AdControl* ads = AdControl::control.get();
    return ads && ads->bannerView && ads->bannerView->isVisible();
  }
};

TEST_F(StartControlTest, FirstLaunchOpensTheStartScreenWithTheFigureDancingAndEveryCounterAtZero) {
  launch();
  EXPECT_EQ(menu().screen(), "start");
  EXPECT_TRUE(object("Player").GetComponent<engine::Animator>()->GetBool("dance"));
  EXPECT_EQ(text("StartTitle"), "Quillon");
  EXPECT_EQ(text("startText"), "Start");
  EXPECT_EQ(menu().coins, 10);
  tap("StartButton");
  EXPECT_EQ(menu().screen(), "pack");
  for (const char* counter : {"CountEntrance", "CountEasy", "CountMedium", "CountHard", "CountExtreme"})
    EXPECT_EQ(text(counter), "0/150") << counter;
  EXPECT_EQ(text("Pack3"), "Medium");
  // The menu reads the record but never writes it.
  EXPECT_FALSE(std::filesystem::exists(scratch / "data/Quillon.data"));
}

TEST_F(StartControlTest, OnlyLevelsWithBestStepsAboveZeroAreCounted) {
  ChallengeData record;
  // The index is the level number minus 1, and pack p owns indices (p-1)*150 to p*150-1. So 149
  // still counts for Entrance, 150 already belongs to Easy, and 749 is the last of Extreme.
  record.levelBestSteps2[4] = 12;    // level 5, solved
  record.levelBestSteps2[149] = 3;   // level 150, the pack's last
  record.levelBestSteps2[150] = -1;  // level 151: locked, not solved
  record.levelBestSteps2[151] = 0;   // level 152: open
  record.levelBestSteps2[749] = 40;  // level 750
  save(record);
  launch();
  menu().ShowSelectPackUI();
  EXPECT_EQ(text("CountEntrance"), "2/150");
  EXPECT_EQ(text("CountEasy"), "0/150");
  EXPECT_EQ(text("CountExtreme"), "1/150");
}

TEST_F(StartControlTest, ALevelSolvedInTheLevelSceneShowsInItsCounterNextTime) {
  launch();
  tap("StartButton");
  EXPECT_EQ(text("CountEntrance"), "0/150");
  ChallengeData record;
  record.levelBestSteps2[0] = 1;  // what the level scene writes after solving level 1
  save(record);
  // The saved record has to reach a freshly loaded menu, so the scene is loaded again before the
  // pack screen is opened.
  world().LoadSceneNow("Start");
  eng->runFrames(2);
  menu().ShowSelectPackUI();
  EXPECT_EQ(text("CountEntrance"), "1/150");
}

TEST_F(StartControlTest, APackButtonOpensItsLevelsWithTheHeaderAndHidesTheBanner) {
  launch();
  eng->runFrames(3);
  EXPECT_TRUE(bannerOnScreen());
  tap("StartButton");
  EXPECT_TRUE(bannerOnScreen());
  tap("PackButton3");
  EXPECT_EQ(settings().SelectedPack, 3);
  EXPECT_EQ(menu().screen(), "level");
  EXPECT_FALSE(bannerOnScreen());
  EXPECT_EQ(text("CountEasyHard_Level"), "Medium");
  EXPECT_EQ(text("CountDimension_Level"), "4~5");
  EXPECT_EQ(text("CountLevel"), "0/150");
  tap("BackToPacks");
  EXPECT_EQ(menu().screen(), "pack");
  EXPECT_TRUE(bannerOnScreen());
  tap("BackToStart");
  EXPECT_EQ(menu().screen(), "start");
}

// The program's team for wide hint tables is made as the list of a pack of wide tables opens,
// not before (Entrance and Easy make none).
TEST_F(StartControlTest, TheListOfAPackOfWideTablesMakesTheTeamOfThreads) {
  if (search::HintTableBuild::teamSize() < 2) GTEST_SKIP() << "one core for a table: no team";
  launch();
  menu().GoToSelectLevel(1);
  menu().GoToSelectLevel(2);
  // Packs 1 and 2 have to be opened before pack 3 here, since the team, once made, would hide
  // whether they had made it.
  EXPECT_FALSE(engine::ThreadTeam::sharedIfMade());
  menu().GoToSelectLevel(3);
  const auto team = engine::ThreadTeam::sharedIfMade();
  ASSERT_TRUE(team);
  EXPECT_EQ(team->size(), search::HintTableBuild::teamSize());
}

TEST_F(StartControlTest, HeaderLabelsOfEveryPack) {
  launch();
  const char* names[] = {"Entrance", "Easy", "Medium", "Hard", "Extreme"};
  const char* ranges[] = {"2~3", "3~4", "4~5", "5~6", ">=7"};
  // Packs count from 1 and the arrays from 0: pack 3 reads names[2], "Medium", and ranges[2],
  // "4~5".
  for (int pack = 1; pack <= 5; ++pack) {
    menu().GoToSelectLevel(pack);
    EXPECT_EQ(text("CountEasyHard_Level"), names[pack - 1]);
    EXPECT_EQ(text("CountDimension_Level"), ranges[pack - 1]);
  }
  menu().GoToSelectLevel(9);  // no such pack: the labels keep their texts
  EXPECT_EQ(text("CountEasyHard_Level"), "Extreme");
}

TEST_F(StartControlTest, TheFillWritesOneItemPerFrameWithNumbersPicturesMarksAndStars) {
  ChallengeData record;
  // In pack 3 slot s stands for level 300+s, kept at index 299+s, so index 301 is level 302 and
  // appears in slot 2.
  record.levelBestSteps2[301] = 9;  // level 302: solved with 2 stars
  record.levelStars2[301] = 2;
  record.levelBestSteps2[302] = -1;  // level 303: locked
  record.levelBestSteps2[303] = 7;   // level 304: solved, stars not rated
  save(record);
  launch();
  menu().GoToSelectLevel(3);
  eng->runFrames(10);
  EXPECT_EQ(text("Level (1)"), "301");
  // The item still has the text it had before this fill; ten frames have reached only the first
  // slots.
  EXPECT_EQ(text("Level (150)"), "150") << "the last item is reached only 150 frames later";
  fillList();
  // The last slot of pack 3 is (3-1)*150+150 = 450.
  EXPECT_EQ(text("Level (150)"), "450");
  // The four names are, in order, the pack-coloured or done background, the level's own picture,
  // the check mark and the stars.
  EXPECT_EQ(pictures(1), (std::vector<std::string>{"UnLockPack3", "LevelImages/Level301", "Blank", "Blank"}));
  // No picture for level 302: the item's picture stays empty.
  EXPECT_EQ(pictures(2), (std::vector<std::string>{"DonePack1", "", "CheckMark", "TwoStars"}));
  EXPECT_EQ(pictures(3), (std::vector<std::string>{"DonePack1", "", "CheckMark", "Blank"}));
  EXPECT_EQ(pictures(4), (std::vector<std::string>{"DonePack1", "", "CheckMark", "Blank"}));
}

TEST_F(StartControlTest, FirstLaunchShowsEveryItemUnsolvedInItsPacksColours) {
  launch();
  for (int pack : {1, 5}) {
    // The second round fills the same items again, so finding UnLockPack5 also proves that the
    // pictures written for pack 1 were replaced.
    menu().GoToSelectLevel(pack);
    fillList();
    for (int slot : {1, 77, 150}) {
      const auto p = pictures(slot);
      EXPECT_EQ(p[0], "UnLockPack" + std::to_string(pack)) << slot;
      EXPECT_EQ(p[2], "Blank");
      EXPECT_EQ(p[3], "Blank");
    }
  }
}

TEST_F(StartControlTest, Pack3Slot1StartsLevel301BehindTheLoadingBar) {
  launch();
  eng->runFrames(3);
  tap("StartButton");
  tap("PackButton3");
  // Read after the two menu taps, so that the difference measures the level press alone.
  const int before = clicks();
  object("Level (1)").GetComponent<engine::Button>()->Tap();
  // Slot 1 of pack 3 is level (3-1)*150+1 = 301.
  EXPECT_EQ(settings().SelectedLevel, 301);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_TRUE(object("StatusBar").activeSelf());
  ASSERT_TRUE(menu().async);
  // One step is not enough to switch scenes: the bar is drawn at zero width and the menu is still
  // the active scene.
  eng->step();
  EXPECT_FLOAT_EQ(object("StatusPrecess").GetComponent<engine::RectTransform>()->sizeDelta.x, 0.0f);
  EXPECT_EQ(world().activeScene(), "Start");
  // The scene switches before its board is ready, so there are two waits, each with its own frame
  // limit. In between, the menu's static control must already be empty.
  ASSERT_TRUE(eng->runUntil([&] { return world().activeScene() == "Game"; }, 30));
  EXPECT_FALSE(StartControl::control);
  ASSERT_TRUE(eng->runUntil([] { return LevelControl::control && LevelControl::control->boardBuilt(); }, 60));
  EXPECT_EQ(LevelControl::control->currentLevel, 301);
}

TEST_F(StartControlTest, TheLevelSceneLoadReadsItsPackAheadAndTheLevelStartUsesThatCopy) {
  launch();
  menu().GoToSelectLevel(3);
  menu().StartLevel(1);
  // This shared pointer keeps the load object alive after the menu has gone with its scene, so
  // that isDone and progress can still be read at the end.
  std::shared_ptr<engine::AsyncLoad> load = menu().async;
  ASSERT_TRUE(load);
  eng->step();
  EXPECT_GE(load->filesTotal, 1);
  EXPECT_GT(load->bytesRead, 0u);
  // While the scene has not switched, progress stays at or below 0.9; the full 1.0 is expected
  // only together with isDone.
  EXPECT_LE(load->progress, 0.9f);
  // The pack text is read from disk once, by the load: changed afterwards, the level still
  // starts from what the load read.
  std::ofstream(scratch / "assets/levels/Medium.txt", std::ios::trunc) << "changed after the preload\n";
  ASSERT_TRUE(eng->runUntil([] { return LevelControl::control && LevelControl::control->boardBuilt(); }, 60));
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  // The file on disk no longer holds any level, so a width of 6 can only come from the text read
  // ahead.
  EXPECT_EQ(LevelControl::control->DimensionX, 6);
  // The level start has already taken the preloaded text, so nothing is left under this path for a
  // later caller.
  EXPECT_FALSE(engine::Resources::TakePreloaded(scratch / "assets/levels/Medium.txt"));
}

TEST_F(StartControlTest, TheBarIsFullWidthAtProgressOne) {
  launch();
  // A load made by hand, with no scene behind it, lets the test set progress freely; the menu
  // turns it into a width on the next step.
  auto load = std::make_shared<engine::AsyncLoad>();
  menu().async = load;
  for (float progress : {0.0f, 0.5f, 1.0f}) {
    load->progress = progress;
    eng->step();
    // Full width is 845, so progress 0.5 gives 422.5, while the height stays at 28.
    EXPECT_FLOAT_EQ(menu().StatusPrecess->sizeDelta.x, progress * 845) << progress;
    EXPECT_FLOAT_EQ(menu().StatusPrecess->sizeDelta.y, 28);
  }
}

TEST_F(StartControlTest, ALockedLevelRefusesThePress) {
  ChallengeData record;
  record.levelBestSteps2[151] = -1;  // level 152
  save(record);
  launch();
  menu().GoToSelectLevel(2);
  fillList();
  const int before = clicks();
  // Slot 2 of pack 2 is level 150+2 = 152, the one locked above.
  menu().StartLevel(2);
  // Ten frames give a load started by mistake time to show itself before the checks.
  eng->runFrames(10);
  EXPECT_EQ(settings().SelectedLevel, 0);
  EXPECT_EQ(clicks(), before);
  EXPECT_FALSE(object("StatusBar").activeSelf());
  EXPECT_FALSE(menu().async);
  EXPECT_EQ(world().activeScene(), "Start");
}

TEST_F(StartControlTest, SlotsOutsideThePackAndASecondPressAreRefused) {
  launch();
  menu().GoToSelectLevel(5);
  menu().StartLevel(151);  // would be level 751
  menu().StartLevel(0);    // would be level 600, of another pack
  EXPECT_EQ(settings().SelectedLevel, 0);
  menu().StartLevel(150);
  // Slot 3 would be level 603; that SelectedLevel stays 750 shows that a press is ignored while
  // async is pending.
  menu().StartLevel(3);  // while the first load runs
  EXPECT_EQ(settings().SelectedLevel, 750);
}

TEST_F(StartControlTest, ComingBackFromALevelOpensTheLevelScreenOfTheSamePack) {
  launch();
  eng->runFrames(3);
  tap("StartButton");
  tap("PackButton3");
  menu().StartLevel(1);
  ASSERT_TRUE(eng->runUntil([] { return LevelControl::control && LevelControl::control->boardBuilt(); }, 90));
  EXPECT_TRUE(settings().IsFromLevel);
  LevelControl::control->menu();
  // The return takes two steps: the first makes Start the active scene, and after the second the
  // menu has opened the level screen and cleared IsFromLevel.
  eng->step();
  ASSERT_EQ(world().activeScene(), "Start");
  eng->step();
  EXPECT_EQ(menu().screen(), "level");
  EXPECT_FALSE(settings().IsFromLevel);
  EXPECT_EQ(settings().SelectedPack, 3);
  EXPECT_EQ(text("CountEasyHard_Level"), "Medium");
  EXPECT_FALSE(bannerOnScreen());
  fillList();
  EXPECT_EQ(text("Level (1)"), "301");
}

TEST_F(StartControlTest, TheLevelListOpensWhereTheLevelJustPlayedStandsAndShowsItsPosition) {
  ChallengeData record;
  record.levelBestSteps2[139] = 0;  // level 140 is open
  save(record);
  launch();
  eng->runFrames(3);
  tap("StartButton");
  tap("PackButton1");
  // Position 1 is the top of the list and 0 its bottom.
  ASSERT_EQ(menu().listPosition(), 1.0f);
  // Measured before leaving, because the menu scene is loaded anew on return and its objects have
  // to be looked up again.
  const float thumbAtTop = object("LevelListThumb").GetComponent<engine::RectTransform>()->anchoredPosition.y;
  menu().StartLevel(140);
  ASSERT_TRUE(eng->runUntil([] { return LevelControl::control && LevelControl::control->boardBuilt(); }, 90));
  LevelControl::control->menu();
  eng->step();
  eng->step();
  ASSERT_EQ(menu().screen(), "level");
  // Row 24 of 25: the list stands at its bottom, where level 140 is, not at its top.
  ASSERT_TRUE(menu().listPosition().has_value());
  // With six items in a row, level 140 lies in row 139/6+1 = 24, close enough to the end for a
  // position near 0.
  EXPECT_LT(*menu().listPosition(), 0.05f);
  const float thumb = object("LevelListThumb").GetComponent<engine::RectTransform>()->anchoredPosition.y;
  EXPECT_LT(thumb, thumbAtTop - 100) << "the scroll position is not shown";
}

TEST_F(StartControlTest, SoundOffSilencesTheClickAndIsKeptAcrossTheLevel) {
  launch();
  auto* sound = object("SoundToggle").GetComponent<engine::Toggle>();
  ASSERT_TRUE(sound->isOn());
  sound->Tap();
  EXPECT_FALSE(settings().IsSoundEnable);
  EXPECT_TRUE(engine::Log::Contains("Sound On:False"));
  // Taken after the switch went off, so the taps and the level press below must leave it
  // unchanged.
  const int before = clicks();
  tap("StartButton");
  menu().GoToSelectLevel(1);
  menu().StartLevel(1);
  EXPECT_EQ(clicks(), before);
  ASSERT_TRUE(eng->runUntil([] { return LevelControl::control && LevelControl::control->boardBuilt(); }, 90));
  // The level scene has its own toggle, which must start from the shared setting and not from its
  // default.
  EXPECT_FALSE(LevelControl::control->enableSoundTog->isOn());
  LevelControl::control->menu();
  eng->runFrames(2);
  // The toggle is looked up again, since the earlier pointer belonged to the first menu scene.
  EXPECT_FALSE(object("SoundToggle").GetComponent<engine::Toggle>()->isOn());
  EXPECT_FALSE(settings().IsSoundEnable);
}

TEST_F(StartControlTest, TheArrowsPageTheListAndThePackScreenBringsItBackToTheTop) {
  launch();
  menu().GoToSelectLevel(1);
  auto* list = object("LevelList").GetComponent<engine::ScrollRect>();
  ASSERT_FLOAT_EQ(list->normalizedPosition(), 1);
  tap("ListDown");
  tap("ListDown");
  const float twoPages = list->normalizedPosition();
  EXPECT_LT(twoPages, 1);
  tap("ListUp");
  EXPECT_GT(list->normalizedPosition(), twoPages);
  // Twenty presses are more than the list has pages, so the position must be held at 0 and not run
  // past it.
  for (int i = 0; i < 20; ++i) tap("ListDown");
  EXPECT_FLOAT_EQ(list->normalizedPosition(), 0);  // stops at the end of the list
  menu().ShowSelectPackUI();
  EXPECT_FLOAT_EQ(list->normalizedPosition(), 1);
  EXPECT_FLOAT_EQ(menu().scrollContent->anchoredPosition.y, 0);
}

TEST_F(StartControlTest, DraggingTheListScrollsItWithoutStartingALevelAndATapStillStartsOne) {
  launch();
  menu().GoToSelectLevel(2);
  eng->runFrames(3);
  auto* list = object("LevelList").GetComponent<engine::ScrollRect>();
  const engine::Vec2 at = object("Level (8)").GetComponent<engine::RectTransform>()->rect().center();
  std::vector<engine::Vec2> drag;
  // Eleven points, 40 units apart, move the finger 400 units in all, far beyond the wobble allowed
  // for a tap.
  for (int i = 0; i <= 10; ++i) drag.push_back({at.x, at.y + 40.0f * static_cast<float>(i)});
  backend->touchGesture(drag);
  eng->runFrames(15);
  EXPECT_LT(list->normalizedPosition(), 1);
  // The gesture begins on a level item, yet it must count as scrolling and not as a press.
  EXPECT_EQ(settings().SelectedLevel, 0);
  EXPECT_FALSE(menu().async);

  // The item moved with the list, so its centre is read again; the old point would now lie over
  // something else.
  const engine::Vec2 item = object("Level (8)").GetComponent<engine::RectTransform>()->rect().center();
  backend->touchGesture({item, {item.x + 5, item.y + 3}});  // a tap with a little wobble
  eng->runFrames(4);
  // Slot 8 of pack 2 is level 150+8 = 158.
  EXPECT_EQ(settings().SelectedLevel, 158);
}

}  // namespace
}  // namespace quillon::testing
