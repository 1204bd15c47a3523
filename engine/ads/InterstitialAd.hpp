/** @file An interstitial advertisement: a full-screen house ad the player closes. */
#pragma once

#include "engine/ads/FullScreenAd.hpp"

namespace quillon::engine::ads {

/**
 *     InterstitialAd::Load(unitId, AdRequest{}, [](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
 *       if (ad) ad->Show();
 *     });
 */
class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(std::string adUnitId, HouseAd ad, ResponseInfo info)
      : FullScreenAd(Format::Interstitial, std::move(adUnitId), std::move(ad), std::move(info)) {}

  /** Answers once on the main thread: the advertisement, or nothing and the error. */
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done);
  void Show();
};

}  // namespace quillon::engine::ads
