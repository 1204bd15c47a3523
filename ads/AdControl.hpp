/** @file The game's three ad placements: banner on the menu screens, interstitial between levels, rewarded video for a diamond. */
#pragma once

#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ads/BannerView.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardedAd.hpp"

namespace quillon {

/**
 * One per run, reachable as `AdControl::control`: the menu scene holds one, the first that
 * wakes registers itself and survives every scene load, later copies destroy their own
 * object. It sets the frame rate to 60 when it wakes and loads nothing until the consent step
 * calls `InitAdsAfterConsent`; then it keeps one interstitial and one rewarded advertisement
 * loaded, loading each again after it was shown or failed to show. A failed load is not
 * retried by the placement itself.
 *
 * The screens show and hide the banner through the static helpers, which do nothing while
 * no banner exists (before the consent step has finished):
 *
 *     AdControl::ShowBanner();                              // start and pack screens
 *     if (auto* ads = AdControl::control.get()) ads->showGoogleAd();   // next level
 *
 * A load asked for before the consent step has finished (a level started early) requests
 * nothing: no advertisement is requested before consent.
 *
 * The ad unit ids come from the build (CMake cache variables QUILLON_*_AD_UNIT).
 */
class AdControl : public engine::Component {
 public:
  /// The registered instance, or empty.
  static engine::Ref<AdControl> control;

  std::shared_ptr<engine::ads::BannerView> bannerView;
  std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
  std::shared_ptr<engine::ads::RewardedAd> rewardedAd;

  /// Ad unit ids of the three placements (build settings).
  std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;

  void Awake() override;

  /// From the consent step, once: banner, interstitial and rewarded loads, in that order.
  void InitAdsAfterConsent();
  void LoadBannerAd();
  void CreateBannerView();
  void DestroyAd();
  void LoadInterstitialAd();
  /// Moving to the next level: the interstitial when ready, else a new load and an error line.
  void showGoogleAd();
  void LoadRewardedAd();
  /// The watch-a-video control: the rewarded video when ready, else nothing.
  void showRewardedAd();

  /// A loaded interstitial that can be shown now.
  [[nodiscard]] bool interstitialReady() const { return interstitialAd && interstitialAd->CanShowAd(); }
  /// A loaded rewarded advertisement that can be shown now.
  [[nodiscard]] bool rewardedReady() const { return rewardedAd && rewardedAd->CanShowAd(); }

  /// Shows or hides the banner of the registered placements. Before the banner exists (the
  /// consent step not yet answered) the choice is kept, and the banner is made shown or hidden
  /// as the screen then standing wants it.
  static void ShowBanner();
  static void HideBanner();

 private:
  void onRewardEarned(const engine::ads::Reward& reward);
  /// Loads wait for the consent step: nothing is requested before InitAdsAfterConsent.
  [[nodiscard]] bool mayRequest(const char* what) const;
  bool started_ = false;
  bool bannerWanted_ = true;  // the last ShowBanner or HideBanner: the start screen shows it
  // Each load bumps its counter; an answer to an older load is dropped, so two loads in
  // flight never leave two advertisements with one of them unreachable.
  int interstitialRequest_ = 0;
  int rewardedRequest_ = 0;
};

}  // namespace quillon
