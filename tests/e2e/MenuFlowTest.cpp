/** @file The game from its menu through the driver: the whole road to a solved level and back, the consent paths and every ad switch. */
#include <gtest/gtest.h>

#include "tests/e2e/GameProcess.hpp"

namespace quillon::testing {
namespace {

// Plays the game from its menu and checks the JSON snapshot that each launch ends with. Every menu
// call is a launch of its own, steered by a script of clicks, moves and waits plus the consent and
// ad switches. Launches within a test share the scratch data folder, so a solved level, coins and
// a consent answer carry over, while the scene does not: each script sets out from the start
// screen again. The order of the launches therefore matters, and a check that needs an untouched
// record has to clear the folder first.
class MenuFlowTest : public GameProcessTest {};

// Into pack 1, level 1 solved, on to level 2 past an interstitial, back to the menu.
const char* kToLevel = "frames:3 click:StartButton click:PackButton1 frames:150 click:Level_(1)";

TEST_F(MenuFlowTest, MenuToASolvedLevelAndBackToTheSamePacksLevelScreen) {
  const JsonValue start = menu("frames:3", {"--consent", "not-required"});
  EXPECT_EQ(start["scene"].string(), "Start");
  EXPECT_EQ(start["screen"].string(), "start");
  EXPECT_TRUE(start["banner"]["visible"].boolean());
  EXPECT_EQ(start["SelectedPack"].integer(), 0);

  // RR solves level 1 in two steps, hence the best count of 2 below; the wait lets the completion
  // popup open before the snapshot is taken.
  const JsonValue level = menu(std::string(kToLevel) + " moves:RR wait:6", {"--consent", "not-required"});
  EXPECT_EQ(level["scene"].string(), "Game");
  EXPECT_EQ(level["SelectedPack"].integer(), 1);
  EXPECT_EQ(level["SelectedLevel"].integer(), 1);
  EXPECT_EQ(level["levelBestSteps2"].integer(), 2);
  EXPECT_FALSE(level["banner"]["visible"].boolean());
  ASSERT_EQ(level["popups"].array().size(), 1u);
  EXPECT_EQ(level["popups"][0].string(), "Msg_LevelCompleted");

  // The script stops right after the button, with no AdClose, so the snapshot catches level 2
  // already chosen while the interstitial is still open over it.
  const JsonValue next = menu("frames:3 click:StartButton click:PackButton1 click:Level_(1) moves:RR wait:6 "
                              "click:NextLevelButton",
                              {"--consent", "not-required"});
  EXPECT_EQ(next["level"].integer(), 2);
  EXPECT_EQ(next["ads"]["interstitialsShown"].integer(), 1);
  EXPECT_TRUE(next["ads"]["fullScreenOpen"].boolean());

  const JsonValue back = menu("frames:3 click:StartButton click:PackButton1 click:Level_(1) moves:RR wait:6 "
                              "click:NextLevelButton click:AdClose click:MenuButton frames:152",
                              {"--consent", "not-required"});
  EXPECT_EQ(back["scene"].string(), "Start");
  EXPECT_EQ(back["screen"].string(), "level");
  EXPECT_EQ(back["SelectedPack"].integer(), 1);
  // Level 1 has been solved in three launches by now, yet it counts once: 1 of 150, with a single
  // check mark.
  EXPECT_EQ(back["levelHeader"]["solved"].string(), "1/150");
  EXPECT_EQ(back["levelItems"]["first"].string(), "1");
  EXPECT_EQ(back["levelItems"]["last"].string(), "150");
  EXPECT_EQ(back["levelItems"]["checkMarks"].integer(), 1);
  // The scene is Start again, but the banner belongs to the start screen checked at the top of
  // this test, not to the level screen.
  EXPECT_FALSE(back["banner"]["visible"].boolean());
  // Three launches, three consent steps: one ad start each.
  EXPECT_TRUE(logHas(back, "after the GDPR and ATT consent steps"));
}

// The launches build on each other: the first leaves the form unanswered, so the second meets it
// again and accepts, and the third finds that answer stored.
TEST_F(MenuFlowTest, TheConsentFormHoldsAdvertisingBackUntilAnsweredAndIsRememberedOnce) {
  const JsonValue asked = menu("frames:10");
  EXPECT_TRUE(asked["ads"]["consentFormShown"].boolean());
  EXPECT_FALSE(asked["ads"]["initialized"].boolean());
  // Before advertising starts there is no banner entry at all, unlike the no-fill case, where the
  // entry exists but reports itself as not loaded.
  EXPECT_TRUE(asked["banner"].isNull());

  const JsonValue answered = menu("frames:3 click:ConsentAccept frames:5");
  EXPECT_FALSE(answered["ads"]["consentFormShown"].boolean());
  EXPECT_TRUE(answered["ads"]["initialized"].boolean());
  EXPECT_TRUE(answered["banner"]["visible"].boolean());

  const JsonValue later = menu("frames:10");  // the answer is kept in the data folder
  EXPECT_FALSE(later["ads"]["consentFormShown"].boolean());
  EXPECT_TRUE(later["ads"]["initialized"].boolean());

  // The accepted answer is still in the data folder here, so this shows that a failed update does
  // not keep advertising from starting once an answer is on file.
  const JsonValue failed = menu("frames:10", {"--consent", "update-error"});
  EXPECT_TRUE(failed["ads"]["initialized"].boolean());
  EXPECT_TRUE(logHas(failed, "Consent information update failed"));
}

TEST_F(MenuFlowTest, TheButtonsKeyListsWhatATapWouldReachWithRowsFromTheTop) {
  const JsonValue asked = menu("frames:10");
  EXPECT_EQ(asked["screenSize"]["width"].integer(), 1920);
  EXPECT_EQ(asked["screenSize"]["height"].integer(), 1080);
  const JsonValue& form = asked["buttons"];
  ASSERT_TRUE(form.has("ConsentAccept"));
  EXPECT_TRUE(form.has("ConsentDecline"));
  EXPECT_FALSE(form.has("StartButton")) << "the consent form covers the start button";

  const JsonValue start = menu("frames:3 click:ConsentAccept frames:5");
  EXPECT_TRUE(start["buttons"].has("StartButton"));
  EXPECT_FALSE(start["buttons"].has("ConsentAccept"));

  // The list shows its first rows; the last items are scrolled out of the screen.
  const JsonValue list = menu("frames:3 click:StartButton click:PackButton1 frames:150", {"--consent", "not-required"});
  // The snapshot names the button with a space; scripts write Level_(1) because a space separates
  // their tokens.
  EXPECT_TRUE(list["buttons"].has("Level (1)"));
  EXPECT_FALSE(list["buttons"].has("Level (150)"));

  const JsonValue level = menu(kToLevel, {"--consent", "not-required"});
  const JsonValue& b = level["buttons"];
  // The comparisons below read the rectangles of these buttons, so a missing one ends the test
  // here.
  ASSERT_TRUE(b.has("PadUp") && b.has("PadDown") && b.has("PadLeft"));
  EXPECT_LT(b["PadUp"]["y"].number(), b["PadDown"]["y"].number()) << "rows count down from the top";
  EXPECT_LT(b["PadLeft"]["x"].number(), b["PadUp"]["x"].number());
  // y is the top edge, so y plus height is the bottom edge, and it must lie below row 880 of the
  // 1080. A pad at y 700 with height 200 would end at 900 and pass.
  EXPECT_GT(b["PadDown"]["y"].number() + b["PadDown"]["height"].number(), 1080 - 200) << "the pad sits at the bottom";
}

TEST_F(MenuFlowTest, EveryAdSwitchTakesItsPath) {
  // The list ends with --ads on purpose: withAds copies it and appends the mode as that switch's
  // value, so nothing may be added after it here.
  const std::vector<std::string> quiet{"--consent", "not-required", "--ads"};
  auto withAds = [&](const std::string& mode) {
    std::vector<std::string> a = quiet;
    a.push_back(mode);
    return a;
  };

  const JsonValue noFill = menu("frames:5", withAds("no-fill"));
  EXPECT_FALSE(noFill["banner"]["loaded"].boolean());
  EXPECT_FALSE(noFill["ads"]["interstitialReady"].boolean());
  EXPECT_FALSE(noFill["ads"]["rewardedReady"].boolean());
  EXPECT_TRUE(logHas(noFill, "error: Rewarded ad failed to load an ad with error : No fill"));

  const JsonValue failure = menu(std::string(kToLevel) + " frames:5", withAds("load-failure"));
  EXPECT_TRUE(logHas(failure, "error: interstitial ad failed to load an ad with error : Network error"));
  EXPECT_FALSE(failure["addButton"].boolean());  // no rewarded video to offer in the level

  // A failed show must not hold the player up: no interstitial is counted or left open, and level
  // 2 is reached all the same.
  const JsonValue showFailure =
      menu(std::string(kToLevel) + " moves:RR wait:6 click:NextLevelButton frames:3", withAds("show-failure"));
  EXPECT_EQ(showFailure["ads"]["interstitialsShown"].integer(), 0);
  EXPECT_FALSE(showFailure["ads"]["fullScreenOpen"].boolean());
  EXPECT_TRUE(logHas(showFailure, "error: Interstitial ad failed to open full screen content with error : "));
  EXPECT_EQ(showFailure["level"].integer(), 2);

  // Two launches with the same latency, one stopped early and one late: advertising has not
  // started in the first and has a rewarded video ready in the second.
  const JsonValue slow = menu("frames:30", withAds("latency=1"));
  EXPECT_FALSE(slow["ads"]["initialized"].boolean());
  const JsonValue slowLater = menu("wait:4", withAds("latency=1"));
  EXPECT_TRUE(slowLater["ads"]["rewardedReady"].boolean());

  // The rewarded video: it counts down, pays one diamond whatever it reports, saves. The runs
  // above solved level 1 (and may have earned its bonus), so this one starts from a fresh record.
  std::filesystem::remove_all(scratch / "data");
  // remove_all deletes the folder itself as well, so it is made again for the next launch.
  std::filesystem::create_directories(scratch / "data");
  // The wait outlasts the countdown, so the video has paid by the time AdClose is clicked.
  const JsonValue paid = menu(std::string(kToLevel) + " click:WatchVideoButton wait:2 click:AdClose",
                              withAds("reward=10,countdown=1"));
  EXPECT_EQ(paid["ads"]["rewardsPaid"].integer(), 1);
  // A fresh record holds 10 coins. The video reports an amount of 10 but pays 1, which gives 11
  // and not 20; only the log line repeats the reported amount.
  EXPECT_EQ(paid["coins"].integer(), 11);
  EXPECT_TRUE(logHas(paid, "Rewarded ad rewarded the user. Type: Diamond, amount: 10."));
}

TEST_F(MenuFlowTest, BadSwitchesAreRefusedWithExitCodeTwo) {
  // The bad value stands last in each list, so args.back() names the failing case in the message.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--headless", "--scene", "Start", "--ads", "lots"},
                                                                {"--headless", "--scene", "Start", "--consent", "maybe"},
                                                                {"--headless", "--scene", "Menu"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_FALSE(r.err.empty());
  }
  // Here the switches are fine and the script is at fault: an unknown button gives the same exit
  // code, and the message names it.
  const Outcome unknown = run({"--headless", "--scene", "Start", "--play", "click:NoSuchButton"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("NoSuchButton"), std::string::npos);
}

}  // namespace
}  // namespace quillon::testing
