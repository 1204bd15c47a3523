/** @file The ad placements: loading, showing, reloading, and the rewarded video's diamond. */
#include "ads/AdControl.hpp"

#include <sstream>

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "game/LevelControl.hpp"
#include "progress/ProgressStore.hpp"
#include "screens/UI_Level.hpp"

#ifndef QUILLON_BANNER_AD_UNIT
#define QUILLON_BANNER_AD_UNIT "house-banner"
#endif
#ifndef QUILLON_INTERSTITIAL_AD_UNIT
#define QUILLON_INTERSTITIAL_AD_UNIT "house-interstitial"
#endif
#ifndef QUILLON_REWARDED_AD_UNIT
#define QUILLON_REWARDED_AD_UNIT "house-rewarded"
#endif

namespace quillon {

using engine::Log;
namespace ads = engine::ads;

engine::Ref<AdControl> AdControl::control;

namespace {
// The log texts of one full-screen placement.
struct PlacementTexts {
  const char* loading;
  const char* loadFailed;
  const char* loaded;
  const char* closed;
  const char* openFailed;
};
constexpr PlacementTexts kInterstitialTexts{
    "Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
    "Interstitial ad loaded with response : ", "Interstitial Ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : "};
constexpr PlacementTexts kRewardedTexts{
    "Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : ",
    "Rewarded Ad full screen content closed.", "Rewarded ad failed to open full screen content with error : "};

// Discards the placement's advertisement, requests a new one and, once it is there, keeps it
// and reloads after it was shown or failed to show. `reload` starts the same again.
template <class Ad>
void loadPlacement(engine::Ref<AdControl> self, std::shared_ptr<Ad>& slot, int& requestCounter,
                   const std::string& adUnitId, const PlacementTexts& texts, void (AdControl::*reload)()) {
  if (slot) {
    slot->Destroy();
    slot.reset();
  }
  Log::Info(texts.loading);
  const int request = ++requestCounter;
  Ad::Load(adUnitId, ads::AdRequest{},
           [self, request, &requestCounter, &slot, &texts, reload](std::shared_ptr<Ad> ad,
                                                                   std::optional<ads::AdError> error) {
             // `slot` and `requestCounter` are fields of the control; it is checked alive first.
             AdControl* c = self.get();
             if (!c || request != requestCounter) {
               if (ad) ad->Destroy();
               return;
             }
             if (error || !ad) {
               Log::Error(std::string(texts.loadFailed) + (error ? error->ToString() : ""));
               return;
             }
             Log::Info(std::string(texts.loaded) + ad->GetResponseInfo().ToString());
             slot = ad;
             ad->OnAdFullScreenContentClosed = [self, &texts, reload] {
               Log::Info(texts.closed);
               if (AdControl* c2 = self.get()) (c2->*reload)();
             };
             ad->OnAdFullScreenContentFailed = [self, &texts, reload](const ads::AdError& e) {
               Log::Error(std::string(texts.openFailed) + e.ToString());
               if (AdControl* c2 = self.get()) (c2->*reload)();
             };
           });
}

std::string amountText(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}
}  // namespace

void AdControl::Awake() {
  if (!control) {
    control = this;
    engine::World::DontDestroyOnLoad(gameObject());
    // The in-level display shows its watch-a-video button exactly while this answers true.
    UI_Level::rewardedAdReady = [] {
      AdControl* c = control.get();
      return c && c->rewardedReady();
    };
  } else if (&control->gameObject() != &gameObject()) {
    gameObject().world().Destroy(gameObject());
  }
  engine::Application::SetTargetFrameRate(60);
  bannerAdUnitId = QUILLON_BANNER_AD_UNIT;
  interstitialAdUnitId = QUILLON_INTERSTITIAL_AD_UNIT;
  rewardedAdUnitId = QUILLON_REWARDED_AD_UNIT;
}

bool AdControl::mayRequest(const char* what) const {
  if (!started_) Log::Info(std::string("No ") + what + " is requested before the consent step has finished.");
  return started_;
}

void AdControl::InitAdsAfterConsent() {
  started_ = true;
  LoadBannerAd();
  LoadInterstitialAd();
  LoadRewardedAd();
}

void AdControl::LoadBannerAd() {
  if (!mayRequest("banner ad")) return;
  if (!bannerView) CreateBannerView();
  Log::Info("Loading banner ad.");
  bannerView->LoadAd(ads::AdRequest{});
}

void AdControl::CreateBannerView() {
  Log::Info("Creating banner view");
  if (bannerView) DestroyAd();
  bannerView = std::make_shared<ads::BannerView>(bannerAdUnitId, ads::AdSize::AnchoredAdaptiveLandscapeFullWidth(),
                                                 ads::AdPosition::Bottom);
  // A banner starts shown; the consent step may end over a screen without one (the level
  // list, when the first menu of a run comes back from a level taken back at launch).
  if (!bannerWanted_) bannerView->Hide();
  // Diagnostics only: the placement itself does nothing on these events.
  std::weak_ptr<ads::BannerView> weak = bannerView;
  bannerView->OnBannerAdLoaded = [weak] {
    auto b = weak.lock();
    Log::Info("Banner view loaded an ad with response : " +
              (b && b->GetResponseInfo() ? b->GetResponseInfo()->ToString() : ""));
  };
  bannerView->OnBannerAdLoadFailed = [](const ads::AdError& e) {
    Log::Error("Banner view failed to load an ad with error : " + e.ToString());
  };
  bannerView->OnAdImpressionRecorded = [] { Log::Info("Banner view recorded an impression."); };
  bannerView->OnAdClicked = [] { Log::Info("Banner view was clicked."); };
}

void AdControl::DestroyAd() {
  if (!bannerView) return;
  Log::Info("Destroying banner ad.");
  bannerView->Destroy();
  bannerView.reset();
}

void AdControl::LoadInterstitialAd() {
  if (!mayRequest("interstitial ad")) return;
  loadPlacement(engine::Ref<AdControl>(this), interstitialAd, interstitialRequest_, interstitialAdUnitId,
                kInterstitialTexts, &AdControl::LoadInterstitialAd);
}

void AdControl::LoadRewardedAd() {
  if (!mayRequest("rewarded ad")) return;
  loadPlacement(engine::Ref<AdControl>(this), rewardedAd, rewardedRequest_, rewardedAdUnitId, kRewardedTexts,
                &AdControl::LoadRewardedAd);
}

void AdControl::showGoogleAd() {
  if (interstitialReady()) {
    Log::Info("Showing interstitial ad.");
    interstitialAd->Show();
  } else {
    LoadInterstitialAd();
    Log::Error("Interstitial ad is not ready yet.");
  }
}

void AdControl::showRewardedAd() {
  if (!rewardedReady()) return;
  rewardedAd->Show([self = engine::Ref<AdControl>(this)](const ads::Reward& reward) {
    if (AdControl* c = self.get()) c->onRewardEarned(reward);
  });
}

void AdControl::onRewardEarned(const ads::Reward& reward) {
  // One diamond, whatever the network reports.
  if (LevelControl* level = LevelControl::control.get()) {
    level->coins += 1;
    level->ShowEarnedCoinMessage();
  } else {
    // The level scene went while the video ran: the diamond still reaches the save file.
    ProgressStore store;
    ChallengeData record = store.loadForPlay();
    record.coins += 1;
    store.save(record);
  }
  Log::Info("Rewarded ad rewarded the user. Type: " + reward.Type + ", amount: " + amountText(reward.Amount) + ".");
}

void AdControl::ShowBanner() {
  if (AdControl* c = control.get()) {
    c->bannerWanted_ = true;
    if (c->bannerView) c->bannerView->Show();
  }
}

void AdControl::HideBanner() {
  if (AdControl* c = control.get()) {
    c->bannerWanted_ = false;
    if (c->bannerView) c->bannerView->Hide();
  }
}

}  // namespace quillon
