/** @file The local advertising network: answers ad loads with house advertisements, as the switches say, and counts what was shown. */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.hpp"

namespace quillon::engine::ads {

/** One house advertisement: what the banner strip or the full-screen panel says. */
struct HouseAd {
  std::string headline;
  std::string body;
};

/**
 * Stands where a mobile advertising network's servers would: every load is answered, after
 * the switches' latency in frame time, on the main thread, with a house advertisement or
 * with the error the switches ask for. It also keeps the counters the driver reports.
 */
class AdNetwork {
 public:
  AdNetwork() = delete;

  /** Error codes, as networks number them. */
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;
  static constexpr int kShowFailed = 4;

  struct Stats {
    int bannerLoads = 0;
    int interstitialLoads = 0;
    int rewardedLoads = 0;
    int interstitialsShown = 0;  ///< full-screen interstitials that opened
    int rewardedShown = 0;       ///< rewarded videos that opened
    int rewardsPaid = 0;         ///< rewarded videos that ran to their reward
  };
  [[nodiscard]] static Stats& stats();

  using LoadAnswer = std::function<void(std::optional<HouseAd>, std::optional<ResponseInfo>, std::optional<AdError>)>;
  /** Requests an advertisement of `format` ("banner", "interstitial", "rewarded") for an ad unit. */
  static void requestAd(const std::string& format, const std::string& adUnitId, LoadAnswer answer);

  /** Back to the state of a fresh process (counters, house ad rotation); the switches stay. */
  static void reset();
};

}  // namespace quillon::engine::ads
