/** @file House advertisements served by the local network. */
#include "engine/ads/AdNetwork.hpp"

#include <array>
#include <utility>

#include "engine/MainThread.hpp"
#include "engine/ads/AdSwitches.hpp"

namespace quillon::engine::ads {

namespace {
// The house advertisements speak of the game itself, so nothing is promised that is not there.
constexpr std::array<std::pair<const char*, const char*>, 4> kHouseAds{{
    {"Quillon: 750 levels", "Five packs from Entrance to Extreme. How far can you push?"},
    {"Stuck on a level?", "Auto-solve plays the stored solution for a few diamonds."},
    {"Three stars", "Match the best move count to earn all three stars."},
    {"Top-down view", "Switch to the 2D view for a clear look at the board."},
}};

struct NetworkState {
  AdNetwork::Stats stats;
  int served = 0;
};
NetworkState& net() {
  static NetworkState s;
  return s;
}
}  // namespace

AdNetwork::Stats& AdNetwork::stats() { return net().stats; }

void AdNetwork::requestAd(const std::string& format, const std::string& adUnitId, LoadAnswer answer) {
  auto& s = net();
  if (format == "banner") ++s.stats.bannerLoads;
  else if (format == "interstitial") ++s.stats.interstitialLoads;
  else ++s.stats.rewardedLoads;
  // The switches are read when the request is made: a later change affects later requests.
  const AdSwitches sw = AdSwitches::current();
  std::optional<HouseAd> ad;
  std::optional<ResponseInfo> info;
  std::optional<AdError> error;
  if (sw.loadFailure) {
    error = AdError{kNetworkError, "Network error: the house ad server did not answer (" + format + ")."};
  } else if (sw.noFill) {
    error = AdError{kNoFill, "No fill: no house " + format + " ad for unit " + adUnitId + "."};
  } else {
    const auto& pick = kHouseAds[static_cast<size_t>(s.served++) % kHouseAds.size()];
    ad = HouseAd{pick.first, pick.second};
    info = ResponseInfo{"house " + format + " '" + pick.first + "' for unit " + adUnitId};
  }
  MainThread::PostAfter(sw.latency, [answer = std::move(answer), ad, info, error] { answer(ad, info, error); });
}

void AdNetwork::reset() { net() = NetworkState{}; }

}  // namespace quillon::engine::ads
