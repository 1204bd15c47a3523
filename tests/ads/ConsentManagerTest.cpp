/** @file The consent step: one consent request and one advertising start per run, whatever path the consent takes. */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsFixture.hpp"
#include "ads/ConsentManager.hpp"
#include "engine/Application.hpp"
#include "engine/ads/AdTexts.hpp"
#include "engine/ads/ConsentForm.hpp"
#include "engine/ads/ConsentInformation.hpp"
#include "engine/ads/MobileAds.hpp"

namespace quillon::testing {
namespace {

using engine::ads::ConsentForm;
using engine::ads::ConsentInformation;
using engine::ads::ConsentMode;
using engine::ads::MobileAds;

// Follows the consent step from opening the menu to the first ad loads, by way of the form, a
// remembered answer, the explainer panel or delayed answers. The recurring check is that
// advertising starts once per run, however many of these paths ask for it. Tests set the switches,
// open the menu, run frames, tap the form's buttons by object name, and then read counters, log
// lines and label texts. A second launch within a test keeps the data folder, which is how a
// stored answer is carried over.
class ConsentManagerTest : public AdsTest {};

// Every consent path ends in exactly one start of the advertising SDK and the three loads.
class ConsentPaths : public AdsTest, public ::testing::WithParamInterface<ConsentMode> {};

TEST_P(ConsentPaths, EndInOneInitialisationAndTheThreeLoads) {
  switches().consent = GetParam();
  openMenu();
  eng->runFrames(5);
  // Remembered shows the form here as well, because the fixture starts each test with an empty
  // data folder and so no answer is stored.
  if (GetParam() == ConsentMode::Required || GetParam() == ConsentMode::Remembered) {
    // A form is up and nothing has started while the user has not answered.
    EXPECT_TRUE(ConsentForm::isShowing());
    EXPECT_EQ(MobileAds::initializeCalls(), 0);
    EXPECT_EQ(stats().bannerLoads + stats().interstitialLoads + stats().rewardedLoads, 0);
    ASSERT_TRUE(tap("ConsentAccept"));
    eng->runFrames(5);
  }
  EXPECT_FALSE(ConsentForm::isShowing());
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  EXPECT_EQ(stats().bannerLoads, 1);
  EXPECT_EQ(stats().interstitialLoads, 1);
  EXPECT_EQ(stats().rewardedLoads, 1);
  const int banner = logIndex("Loading banner ad."), interstitial = logIndex("Loading the interstitial ad."),
            rewarded = logIndex("Loading the rewarded ad.");
  // logIndex gives -1 for a missing line, so this check and the two rising comparisons together
  // prove that all three lines exist and in this order.
  EXPECT_GE(banner, 0);
  EXPECT_LT(banner, interstitial);
  EXPECT_LT(interstitial, rewarded);
  EXPECT_TRUE(ads().interstitialReady());
  EXPECT_TRUE(ads().rewardedReady());
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsentPaths,
                         ::testing::Values(ConsentMode::NotRequired, ConsentMode::Required, ConsentMode::UpdateError,
                                           ConsentMode::Remembered));

TEST_F(ConsentManagerTest, LoadingTheMenuAgainAsksNothingAndKeepsThePlacements) {
  openMenuAndSettle();
  AdControl* first = AdControl::control.get();
  auto banner = first->bannerView;
  ASSERT_TRUE(banner);
  // The scene builder creates all three objects a second time; the counts of one below show that
  // the newcomers did not stay.
  eng->world().LoadSceneNow("AdsMenu");
  eng->runFrames(10);
  EXPECT_EQ(ConsentInformation::updateCalls(), 1);
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  EXPECT_EQ(AdControl::control.get(), first);
  EXPECT_EQ(first->bannerView, banner);
  EXPECT_EQ(eng->world().FindComponents<ConsentManager>().size(), 1u);
  EXPECT_EQ(eng->world().FindComponents<AdControl>().size(), 1u);
  EXPECT_EQ(eng->world().FindComponents<Settings>().size(), 1u);
}

TEST_F(ConsentManagerTest, TheRememberedAnswerSkipsTheFormOnTheNextLaunchOnly) {
  switches().consent = ConsentMode::Remembered;
  openMenu();
  eng->runFrames(3);
  ASSERT_TRUE(ConsentForm::isShowing());
  ASSERT_TRUE(tap("ConsentDecline"));
  eng->runFrames(3);
  EXPECT_EQ(ConsentInformation::rememberedAnswer(), "declined");

  // Builds a new engine and clears the handled flag but leaves the data folder alone, so the
  // stored "declined" is found.
  launch();
  openMenu();
  eng->runFrames(5);
  EXPECT_FALSE(ConsentForm::isShowing());
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  EXPECT_EQ(stats().bannerLoads, 1);

  // "Required" asks on every launch, whatever was answered before.
  switches().consent = ConsentMode::Required;
  launch();
  openMenu();
  eng->runFrames(3);
  EXPECT_TRUE(ConsentForm::isShowing());
}

TEST_F(ConsentManagerTest, ExplainerContinueStartsAdvertisingAtOnceAndTheLaterAnswerAddsNothing) {
  // Has to be set before the menu opens, since the scene builder reads it while creating the
  // objects.
  withExplainer = true;
  switches().consent = ConsentMode::Required;
  openMenu();
  eng->runFrames(3);
  ASSERT_TRUE(ConsentForm::isShowing());
  auto* consent = eng->world().FindComponent<ConsentManager>();
  consent->OnExplainerContinue();
  EXPECT_FALSE(eng->world().Find("Explainer")->activeSelf());
  // No frame has run since the call, so advertising starts inside OnExplainerContinue and does not
  // wait for the form.
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  eng->runFrames(3);
  EXPECT_EQ(stats().interstitialLoads, 1);

  ASSERT_TRUE(tap("ConsentAccept"));
  eng->runFrames(5);
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  EXPECT_EQ(stats().interstitialLoads, 1);
  EXPECT_EQ(logCount("after the GDPR and ATT consent steps"), 1);
}

// Two calls come before any frame, and the ordinary path without a required consent follows them;
// all of these together may start advertising only once. With no panel set, there is nothing to
// hide.
TEST_F(ConsentManagerTest, WithoutAnExplainerContinueOnlyInitialises) {
  openMenu();
  auto* consent = eng->world().FindComponent<ConsentManager>();
  consent->OnExplainerContinue();
  consent->OnExplainerContinue();
  eng->runFrames(5);
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  EXPECT_EQ(stats().bannerLoads, 1);
}

TEST_F(ConsentManagerTest, LatencyDelaysEveryAnswerButNotTheOutcome) {
  switches().latency = 0.5;  // 30 frames for the consent answer, the start-up and each load
  openMenu();
  // The delays add up: the consent answer comes near frame 30, the start-up ends near 60 and the
  // loads finish near 90. The checks fall at frames 20, 40, 70 and 101, between those moments. At
  // 70 the banner load already counts because it has been asked for, while the interstitial is not
  // ready yet.
  eng->runFrames(20);
  EXPECT_EQ(MobileAds::initializeCalls(), 0);
  eng->runFrames(20);
  EXPECT_EQ(MobileAds::initializeCalls(), 1);
  EXPECT_EQ(stats().bannerLoads, 0);
  eng->runFrames(30);
  EXPECT_EQ(stats().bannerLoads, 1);
  EXPECT_FALSE(ads().interstitialReady());
  eng->runFrames(31);
  EXPECT_TRUE(ads().interstitialReady());
}

// A missing label gives a text that names it, so a failed comparison prints which object was not
// found and no null pointer is followed.
std::string labelText(const std::string& name) {
  engine::GameObject* o = engine::World::current().Find(name);
  auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<no label " + name + ">";
}

TEST_F(ConsentManagerTest, TheFormSaysWhatDecliningMeansAndDecliningDoesJustThat) {
  switches().consent = ConsentMode::Required;
  openMenu();
  eng->runFrames(3);
  ASSERT_TRUE(ConsentForm::isShowing());
  // Joined with a space, so that a phrase is found in either label, or even when it runs from one
  // into the other.
  const std::string meaning = labelText("ConsentText2") + " " + labelText("ConsentText3");
  EXPECT_NE(meaning.find("Declining"), std::string::npos) << meaning;
  EXPECT_NE(meaning.find("house ads still show"), std::string::npos) << meaning;
  EXPECT_NE(meaning.find("Nothing about you is kept or sent"), std::string::npos) << meaning;
  ASSERT_TRUE(tap("ConsentDecline"));
  eng->runFrames(10);
  // The house ads stay, the same ones an acceptance gets.
  EXPECT_EQ(stats().bannerLoads, 1);
  EXPECT_TRUE(ads().interstitialReady());
  // Nothing is sent, and the only thing kept is the answer itself.
  EXPECT_TRUE(backend->openedURLs().empty());
  // Compared as a whole list, so one additional file of any name in the data folder fails the
  // test.
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "data"))
    kept.push_back(entry.path().filename().string());
  EXPECT_EQ(kept, std::vector<std::string>{"consent.txt"});
}

TEST_F(ConsentManagerTest, TheFormAndTheHouseAdsSpeakThePlayersLanguage) {
  // Set before the menu opens, so that the form is built with German texts.
  engine::Application::SetLanguageOverride("de");
  switches().consent = ConsentMode::Required;
  openMenu();
  eng->runFrames(3);
  ASSERT_TRUE(ConsentForm::isShowing());
  EXPECT_EQ(labelText("ConsentTitle"), "Deine Privatsphäre");
  EXPECT_EQ(labelText("ConsentDecline Label"), "Ablehnen");
  EXPECT_NE(labelText("ConsentText2").find("Ablehnen heißt"), std::string::npos);
  ASSERT_TRUE(tap("ConsentAccept"));
  eng->runFrames(10);
  ads().showGoogleAd();
  eng->runFrames(3);
  EXPECT_EQ(labelText("AdTitle"), "Steckst du fest?");  // the second house ad: the banner had the first
  EXPECT_EQ(labelText("AdCountdown"), "Werbung für das Spiel");
  // The language override and the ad texts outlive the engine and the fixture does not reset them,
  // so without these two lines later tests in the same process could see German.
  engine::Application::SetLanguageOverride("");
  engine::ads::AdTexts::use({});
}

}  // namespace
}  // namespace quillon::testing
