/** @file The ad placements: banner before and after consent, the interstitial between levels, the rewarded video's one diamond. */
#include "ads/AdControl.hpp"

#include <gtest/gtest.h>

#include "AdsFixture.hpp"
#include "engine/Application.hpp"
#include "engine/ads/MobileAds.hpp"
#include "game/LevelControl.hpp"
#include "progress/ProgressStore.hpp"
#include "scenes/GameScene.hpp"
#include "screens/UI_Level.hpp"

namespace quillon::testing {
namespace {

// Drives the ad placements in a headless engine and judges them by load and show counters, objects
// found in the world, log lines and the coins in the save file. Switches that affect consent or
// loading are set before the menu opens, because the first loads happen while it settles. A show
// or close call is followed by a few frames before its visible result is checked. Tests that need
// a level go through playLevel, which replaces the menu scene while the ad placements stay alive.
class AdControlTest : public AdsTest {
 protected:
  /// After the menu's consent step: the level scene "Game" on level 1, its board standing.
  void playLevel() {
    // The menu has to run first: it creates the Settings object whose control pointer the next
    // line uses, and it finishes the consent step so that ads can load.
    openMenuAndSettle();
    Settings::control->SelectedLevel = 1;
    scenes::registerGameScene();
    eng->world().LoadSceneNow("Game");
    ASSERT_TRUE(eng->runUntil([] { return LevelControl::control && LevelControl::control->boardBuilt(); }, 60));
  }
  // Valid only after playLevel, since it dereferences the level scene's control pointer.
  LevelControl& level() { return *LevelControl::control; }
  // Reads through a new ProgressStore on each call, so it reports what was written and not the
  // level's own count in memory.
  static int savedCoins() { return ProgressStore().load().record.coins; }
  /// Shows the rewarded video and lets it run to its reward and close.
  void watchRewardedVideo() {
    level().ShowGoogleRewardedAd();
    // The countdown is in seconds and the run makes 60 frames a second, so a countdown of 5 would
    // give 303 frames; the 3 extra let the reward arrive before the close.
    eng->runFrames(static_cast<int>(switches().countdown * 60) + 3);
    ASSERT_TRUE(tap("AdClose"));
    eng->runFrames(3);
  }
};

TEST_F(AdControlTest, BeforeConsentTheBannerCallsDoNothingAndNothingIsRequested) {
  // The form is never answered in this test, so each call below meets placements that have loaded
  // nothing.
  switches().consent = engine::ads::ConsentMode::Required;
  openMenuAndSettle();
  AdControl::ShowBanner();
  AdControl::HideBanner();
  ads().LoadInterstitialAd();
  ads().LoadRewardedAd();
  ads().showGoogleAd();
  ads().showRewardedAd();
  eng->runFrames(5);
  EXPECT_FALSE(ads().bannerView);
  EXPECT_EQ(eng->world().Find("AdBanner"), nullptr);
  EXPECT_EQ(eng->world().Find("AdFullScreen"), nullptr);
  EXPECT_EQ(stats().interstitialLoads + stats().rewardedLoads + stats().bannerLoads, 0);
  EXPECT_TRUE(engine::Log::Contains("Interstitial ad is not ready yet."));
}

TEST_F(AdControlTest, WakingSetsTheFrameRateAndTheBannerFollowsShowAndHide) {
  // Starts from another value, so that the 60 checked below can only come from opening the menu.
  engine::Application::SetTargetFrameRate(-1);
  openMenuAndSettle();
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  ASSERT_TRUE(ads().bannerView);
  EXPECT_TRUE(ads().bannerView->isVisible());
  EXPECT_TRUE(eng->world().Find("AdBanner")->activeSelf());
  AdControl::HideBanner();
  EXPECT_FALSE(eng->world().Find("AdBanner")->activeSelf());
  AdControl::ShowBanner();
  EXPECT_TRUE(eng->world().Find("AdBanner")->activeSelf());
  EXPECT_EQ(ads().bannerAdUnitId, "house-banner");
}

// The consent step can end over a screen that hides the banner: it is made hidden, and shows
// once a screen asks for it.
TEST_F(AdControlTest, ABannerMadeAfterAScreenHidItStaysHiddenUntilShown) {
  switches().consent = engine::ads::ConsentMode::Required;
  openMenuAndSettle();
  // No banner exists yet at this point; the wish to hide it has to be kept until the accepted
  // consent creates one.
  AdControl::HideBanner();
  ASSERT_TRUE(tap("ConsentAccept"));
  eng->runFrames(10);
  ASSERT_TRUE(ads().bannerView);
  EXPECT_TRUE(ads().bannerView->isLoaded());
  EXPECT_FALSE(ads().bannerView->isVisible());
  AdControl::ShowBanner();
  EXPECT_TRUE(ads().bannerView->isVisible());
}

TEST_F(AdControlTest, AReadyInterstitialIsShownOnceThenAFreshOneLoadsAfterItCloses) {
  openMenuAndSettle();
  ASSERT_TRUE(ads().interstitialReady());
  // Kept for the comparison at the end, which tells a newly loaded ad from the first one becoming
  // ready again.
  auto first = ads().interstitialAd;
  ads().showGoogleAd();
  eng->runFrames(2);
  EXPECT_EQ(stats().interstitialsShown, 1);
  EXPECT_FALSE(ads().interstitialReady());  // shown already: it cannot be shown twice
  ads().showGoogleAd();                     // so this asks for a new one instead
  EXPECT_EQ(stats().interstitialsShown, 1);
  // One load from the start and one from the second show call. A load counts as soon as it is
  // asked for, but the ad is ready only after some frames.
  EXPECT_EQ(stats().interstitialLoads, 2);
  eng->runFrames(2);
  ASSERT_TRUE(ads().interstitialReady());
  EXPECT_NE(ads().interstitialAd, first);
}

TEST_F(AdControlTest, ClosingTheInterstitialReloadsIt) {
  openMenuAndSettle();
  ads().showGoogleAd();
  eng->runFrames(2);
  ASSERT_NE(eng->world().Find("AdFullScreen"), nullptr);
  ASSERT_TRUE(tap("AdClose"));
  eng->runFrames(3);
  EXPECT_EQ(eng->world().Find("AdFullScreen"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Interstitial Ad full screen content closed."));
  // The first load came with the menu, the second from the close; no further show call is needed.
  EXPECT_EQ(stats().interstitialLoads, 2);
  EXPECT_TRUE(ads().interstitialReady());
}

TEST_F(AdControlTest, KeysDoNotPlayTheLevelBehindAnOpenInterstitial) {
  playLevel();
  ASSERT_TRUE(ads().interstitialReady());
  ads().showGoogleAd();
  eng->runFrames(2);
  ASSERT_NE(eng->world().Find("AdFullScreen"), nullptr);
  const int before = level().Steps;
  backend->tapKey(engine::Key::Right);
  eng->runFrames(30);
  EXPECT_EQ(level().Steps, before) << "the arrow key reached the level behind the ad";
  ASSERT_TRUE(tap("AdClose"));
  eng->runFrames(3);
  // The same key from the same position now makes a step, which proves that the ad blocked the
  // earlier press and not a wall.
  backend->tapKey(engine::Key::Right);
  eng->runFrames(30);
  EXPECT_EQ(level().Steps, before + 1) << "keys come back once the ad is closed";
}

TEST_F(AdControlTest, WithNoneReadyNextLevelShowsNothingAndStartsALoad) {
  switches().noFill = true;
  openMenuAndSettle();
  EXPECT_FALSE(ads().interstitialReady());
  EXPECT_TRUE(engine::Log::Contains("interstitial ad failed to load an ad with error : No fill"));
  ads().showGoogleAd();
  eng->runFrames(3);
  EXPECT_EQ(stats().interstitialsShown, 0);
  // A load without fill still counts: one from the start, one from the show call that found
  // nothing ready.
  EXPECT_EQ(stats().interstitialLoads, 2);
  EXPECT_EQ(eng->world().Find("AdFullScreen"), nullptr);
}

TEST_F(AdControlTest, AShowFailureIsAnErrorLineAndAnImmediateReload) {
  openMenuAndSettle();
  // Set after the menu has settled, so the ad is loaded and ready and only showing it fails.
  switches().showFailure = true;
  ads().showGoogleAd();
  eng->runFrames(3);
  EXPECT_EQ(stats().interstitialsShown, 0);
  EXPECT_EQ(eng->world().Find("AdFullScreen"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Interstitial ad failed to open full screen content with error : "));
  EXPECT_EQ(stats().interstitialLoads, 2);
}

TEST_F(AdControlTest, AFailedRewardedLoadOffersNoVideoForTheRestOfTheRun) {
  switches().loadFailure = true;
  playLevel();
  switches().loadFailure = false;  // the network would answer now, but nobody asks again
  EXPECT_FALSE(ads().rewardedReady());
  EXPECT_FALSE(UI_Level::rewardedAdReady());
  const int coins = level().coins;
  level().ShowGoogleRewardedAd();
  level().NextLevel();
  // Long enough for a repeated rewarded load, or a video's reward, to show up in the counts below.
  eng->runFrames(400);
  EXPECT_EQ(stats().rewardedLoads, 1);
  EXPECT_EQ(stats().rewardedShown, 0);
  EXPECT_EQ(level().coins, coins);
  // The interstitial, by contrast, is asked for again by the level start and the next level.
  EXPECT_GE(stats().interstitialLoads, 2);
}

TEST_F(AdControlTest, TwoVideosAddTwoDiamondsAndWriteTheFileTwice) {
  playLevel();
  const int coins = level().coins;
  ASSERT_TRUE(UI_Level::rewardedAdReady());
  watchRewardedVideo();
  EXPECT_EQ(level().coins, coins + 1);
  EXPECT_EQ(savedCoins(), coins + 1);
  ASSERT_TRUE(UI_Level::rewardedAdReady());  // loaded again when the first one closed
  watchRewardedVideo();
  EXPECT_EQ(level().coins, coins + 2);
  EXPECT_EQ(savedCoins(), coins + 2);
  // One load at the start and one after each of the two closes.
  EXPECT_EQ(stats().rewardedLoads, 3);
  EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: Diamond, amount: 1."), 2);
}

TEST_F(AdControlTest, AReportedAmountOfTenStillPaysOneAndShowsThePopupForTwoSeconds) {
  switches().rewardAmount = 10;
  playLevel();
  const int coins = level().coins;
  level().ShowGoogleRewardedAd();
  // The ad is not closed here, so the coin checked next is paid when the countdown ends and does
  // not wait for the close.
  eng->runFrames(static_cast<int>(switches().countdown * 60) + 2);
  EXPECT_EQ(level().coins, coins + 1);
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad rewarded the user. Type: Diamond, amount: 10."));
  SettingsPopup* popup = UI_Level::control->Msg_VideoCompleted.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isOpen());
  // Two seconds are 120 frames. Checking after 115 and again after 125 brackets that moment and
  // leaves a few frames for the popup's opening.
  eng->runFrames(115);
  EXPECT_TRUE(popup->isOpen());
  eng->runFrames(10);
  EXPECT_FALSE(popup->isOpen());
}

TEST_F(AdControlTest, ClosingTheVideoEarlyPaysNothingButStillReloads) {
  playLevel();
  const int coins = level().coins;
  level().ShowGoogleRewardedAd();
  // One second, which must stay shorter than the countdown or the reward would already be earned.
  eng->runFrames(60);
  ASSERT_TRUE(tap("AdClose"));
  // Runs a whole countdown after the close, so a timer that went on without its ad would be caught
  // paying.
  eng->runFrames(static_cast<int>(switches().countdown * 60));
  EXPECT_EQ(level().coins, coins);
  EXPECT_EQ(savedCoins(), coins);
  EXPECT_TRUE(engine::Log::Contains("Rewarded Ad full screen content closed."));
  EXPECT_EQ(stats().rewardedLoads, 2);
  EXPECT_TRUE(ads().rewardedReady());
}

TEST_F(AdControlTest, ARewardWithoutALevelSceneStillReachesTheSaveFile) {
  openMenuAndSettle();
  const int coins = savedCoins();
  // No LevelControl comes from this menu, so the coin has to reach the save file without a level
  // to count it.
  ads().showRewardedAd();
  eng->runFrames(static_cast<int>(switches().countdown * 60) + 3);
  EXPECT_EQ(savedCoins(), coins + 1);
}

TEST_F(AdControlTest, TheRatingLinksOpenTheStorePageAndChangeNothing) {
  playLevel();
  const int coins = level().coins, israte = level().israte;
  level().CheckRate();
  level().Rate();
  // Stops the test if a link is missing, because the lines below index both entries.
  ASSERT_EQ(backend->openedURLs().size(), 2u);
  EXPECT_EQ(backend->openedURLs()[0], "market://details?id=org.quillon.game");
  EXPECT_EQ(backend->openedURLs()[1], backend->openedURLs()[0]);
  EXPECT_EQ(level().coins, coins);
  EXPECT_EQ(level().israte, israte);
}

}  // namespace
}  // namespace quillon::testing
