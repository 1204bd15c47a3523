/** @file A rewarded advertisement: a full-screen "video" that counts down and then pays. */
#pragma once

#include "engine/ads/FullScreenAd.hpp"

namespace quillon::engine::ads {

/**
 * The panel counts down the switches' `countdown` seconds (frame time), then reports the
 * reward (type "Diamond", the switches' `rewardAmount`) through the callback given to `Show`.
 * Closing before the end pays nothing.
 */
class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(std::string adUnitId, HouseAd ad, ResponseInfo info)
      : FullScreenAd(Format::Rewarded, std::move(adUnitId), std::move(ad), std::move(info)) {}

  static void Load(const std::string& adUnitId, const AdRequest& request,
                   std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done);
  void Show(std::function<void(const Reward&)> onUserEarnedReward);
};

}  // namespace quillon::engine::ads
