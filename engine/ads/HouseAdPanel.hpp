/** @file The full-screen panel of an interstitial or rewarded house advertisement, with its countdown and close button. */
#pragma once

#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::engine::ads {

class FullScreenAd;

/**
 * Lives on the panel object "AdFullScreen". For a rewarded advertisement it counts down in
 * frame time and reports the reward when the count reaches zero; the close button ends the
 * advertisement at any time.
 */
class HouseAdPanel : public Component {
 public:
  std::weak_ptr<FullScreenAd> ad;
  bool rewarded = false;
  double remaining = 0;
  Ref<Text> countdown;
  Ref<Text> closeCaption;

  /** The panel holds the keyboard while it is open, so keys do not play the level behind it. */
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  /** The close button. */
  void Close();
  [[nodiscard]] bool paid() const { return paid_; }

 private:
  void showRemaining();
  bool paid_ = false;
  bool closed_ = false;
  bool holdsKeys_ = false;
};

}  // namespace quillon::engine::ads
