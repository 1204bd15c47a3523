/** @file A banner advertisement: a strip at the top or bottom of the screen showing a house ad. */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdTypes.hpp"

namespace quillon::engine::ads {

/**
 * Made for one ad unit, a size and a position; shown from the start, as banners of real SDKs
 * are, and drawn once an advertisement has loaded. `Hide` and `Show` only change whether the
 * strip is drawn; `Destroy` removes it for good (every later call does nothing). The strip is
 * the object "AdBanner" on the overlay canvas; tapping it reports a click.
 *
 * Event handlers are optional and run on the main thread.
 */
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;

  [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }
  [[nodiscard]] bool isLoaded() const { return ad_.has_value(); }
  /** Shown (not hidden), whether or not an advertisement has loaded yet. */
  [[nodiscard]] bool isShown() const { return shown_; }
  /** On screen now: shown, loaded and not destroyed. */
  [[nodiscard]] bool isVisible() const;
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }
  [[nodiscard]] std::optional<ResponseInfo> GetResponseInfo() const { return info_; }

 private:
  void refresh();

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  std::optional<HouseAd> ad_;
  std::optional<ResponseInfo> info_;
  bool shown_ = true;
  bool destroyed_ = false;
  bool impressed_ = false;
  Ref<GameObject> strip_;
};

}  // namespace quillon::engine::ads
