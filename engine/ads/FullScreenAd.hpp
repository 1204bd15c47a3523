/** @file What interstitial and rewarded advertisements share: loading, the can-show test, the full-screen events. */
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
 * A loaded full-screen advertisement. It can be shown once (`CanShowAd` is false afterwards,
 * and after `Destroy`). Showing opens the panel "AdFullScreen" on the overlay canvas with a
 * close button "AdClose"; closing it reports `OnAdFullScreenContentClosed`. When the switches
 * say so, showing fails and `OnAdFullScreenContentFailed` reports why. Every event runs on
 * the main thread, in the frame after the thing happened.
 */
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  enum class Format { Interstitial, Rewarded };

  FullScreenAd(Format format, std::string adUnitId, HouseAd ad, ResponseInfo info);
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd();

  [[nodiscard]] bool CanShowAd() const { return !shown_ && !destroyed_; }
  /** Frees the advertisement; an open panel closes without reporting. */
  void Destroy();
  [[nodiscard]] const ResponseInfo& GetResponseInfo() const { return info_; }

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  [[nodiscard]] Format format() const { return format_; }
  [[nodiscard]] const HouseAd& houseAd() const { return ad_; }
  [[nodiscard]] bool isOpen() const { return static_cast<bool>(panel_); }
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }

  // Called by the panel.
  void panelClosed();
  void rewardEarned();

 protected:
  /** Opens the panel (or reports the show failure); `onReward` only for rewarded ads. */
  void open(std::function<void(const Reward&)> onReward);

  /** Loads through the network and hands a new T (made from the answer) or the error to `done`. */
  template <class T>
  static void loadAs(Format format, const std::string& adUnitId,
                     std::function<void(std::shared_ptr<T>, std::optional<AdError>)> done) {
    AdNetwork::requestAd(format == Format::Interstitial ? "interstitial" : "rewarded", adUnitId,
                         [adUnitId, done = std::move(done)](std::optional<HouseAd> ad,
                                                                    std::optional<ResponseInfo> info,
                                                                    std::optional<AdError> error) {
                           if (!done) return;
                           if (error || !ad) {
                             done(nullptr, error ? error : AdError{AdNetwork::kNoFill, "No ad came back."});
                             return;
                           }
                           done(std::make_shared<T>(adUnitId, std::move(*ad), info.value_or(ResponseInfo{})),
                                std::nullopt);
                         });
  }

 private:
  Format format_;
  std::string adUnitId_;
  HouseAd ad_;
  ResponseInfo info_;
  bool shown_ = false;
  bool destroyed_ = false;
  std::function<void(const Reward&)> onReward_;
  Ref<GameObject> panel_;
};

}  // namespace quillon::engine::ads
