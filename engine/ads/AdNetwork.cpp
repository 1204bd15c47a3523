/** @file House advertisements served by the local network. */
#include "engine/ads/AdNetwork.hpp"

#include <array>
#include <utility>

#include "engine/MainThread.hpp"
#include "engine/ads/AdSwitches.hpp"
#include "engine/ads/AdTexts.hpp"

namespace quillon::engine::ads {

namespace {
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
  if (format == "banner")
    ++s.stats.bannerLoads;
  else if (format == "interstitial")
    ++s.stats.interstitialLoads;
  else
    ++s.stats.rewardedLoads;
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
    // In turn, never chosen from anything about the player (the consent form says so).
    const auto& houseAds = AdTexts::current().houseAds;
    const auto& pick = houseAds[static_cast<size_t>(s.served++) % houseAds.size()];
    ad = HouseAd{pick.first, pick.second};
    info = ResponseInfo{"house " + format + " '" + pick.first + "' for unit " + adUnitId};
  }
  MainThread::PostAfter(sw.latency, [answer = std::move(answer), ad, info, error] { answer(ad, info, error); });
}

void AdNetwork::reset() { net() = NetworkState{}; }

}  // namespace quillon::engine::ads
