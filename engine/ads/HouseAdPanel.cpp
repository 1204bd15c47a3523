/** @file The full-screen house ad's countdown and close button. */
#include "engine/ads/HouseAdPanel.hpp"

#include <cmath>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdTexts.hpp"
#include "engine/ads/FullScreenAd.hpp"

namespace quillon::engine::ads {

void HouseAdPanel::Awake() {
  Input::CaptureKeys();
  holdsKeys_ = true;
}

void HouseAdPanel::OnDestroy() {
  // Releases only what Awake captured, and clearing the flag keeps one capture from being released
  // twice.
  if (holdsKeys_) Input::ReleaseKeys();
  holdsKeys_ = false;
}

void HouseAdPanel::Update() {
  if (!rewarded || paid_ || closed_) return;
  remaining -= Time::deltaTime();
  // The tolerance absorbs rounding left from summing frame times: a remainder of 0.0000005 would
  // otherwise be rounded up and show one more second.
  if (remaining <= 1e-6) {
    remaining = 0;
    paid_ = true;
    if (auto a = ad.lock()) a->rewardEarned();
  }
  showRemaining();
}

// Rounds up, so 4.2 seconds left reads as 5.
void HouseAdPanel::showRemaining() {
  if (Text* t = countdown.get())
    t->text = paid_ ? AdTexts::current().rewardEarned
                    : AdTexts::current().rewardInSeconds(static_cast<int>(std::ceil(remaining)));
}

void HouseAdPanel::Close() {
  // A second press must not report the close twice. The flag also stops Update, so no reward can
  // be earned after closing.
  if (closed_) return;
  closed_ = true;
  gameObject().world().Destroy(gameObject());
  if (auto a = ad.lock()) a->panelClosed();
}

}  // namespace quillon::engine::ads
