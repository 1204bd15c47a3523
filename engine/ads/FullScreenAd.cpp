/** @file Full-screen house advertisements: the panel, the show failure, the events. */
#include "engine/ads/FullScreenAd.hpp"

#include <utility>

#include "engine/MainThread.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/AdSwitches.hpp"
#include "engine/ads/AdTexts.hpp"
#include "engine/ads/HouseAdPanel.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardedAd.hpp"

namespace quillon::engine::ads {

namespace {
const Color kDim = Color::rgb(8, 10, 18, 235);
const Color kCard = Color::rgb(34, 40, 58);
const Color kAccent = Color::rgb(245, 197, 24);
const Color kClose = Color::rgb(90, 98, 120);
const Color kSoft = Color::rgb(200, 208, 224);
}  // namespace

FullScreenAd::FullScreenAd(Format format, std::string adUnitId, HouseAd ad, ResponseInfo info)
    : format_(format), adUnitId_(std::move(adUnitId)), ad_(std::move(ad)), info_(std::move(info)) {}

// Letting go of the last shared_ptr also takes an open panel down, with no closed event. After
// Destroy the panel reference is already empty, so nothing is destroyed twice.
FullScreenAd::~FullScreenAd() {
  destroyed_ = true;
  if (GameObject* panel = panel_.get()) panel->world().Destroy(*panel);
}

// Goes to the panel object directly instead of through HouseAdPanel::Close, so panelClosed is not
// called. The flag also silences events and rewards that are queued but not yet delivered.
void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (GameObject* panel = panel_.get()) panel->world().Destroy(*panel);
  panel_.reset();
}

// Refuses an ad that cannot be shown, marks it used, then builds the panel and leaves the rest to
// HouseAdPanel, which calls back through rewardEarned and panelClosed. The ad must be owned by a
// shared_ptr, because its events go through weak_from_this.
void FullScreenAd::open(std::function<void(const Reward&)> onReward) {
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  // The handler is looked up when the queued task runs, not when it is posted, so one assigned
  // right after Show still counts. An ad released or destroyed in between reports nothing.
  auto report = [weak](auto member, auto... args) {
    MainThread::Post([weak, member, args...] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      if (auto& handler = (*self).*member; handler) handler(args...);
    });
  };
  // Without a current world there is nowhere to put the panel. That refusal comes before shown_ is
  // set, so the ad can still be shown later.
  if (!CanShowAd() || !World::hasCurrent()) {
    report(&FullScreenAd::OnAdFullScreenContentFailed,
           AdError{AdNetwork::kShowFailed, "The ad was already shown or has been destroyed."});
    return;
  }
  // Set before the failure switch is read, so a forced failure uses up the ad as well. The
  // statistics below leave such a failure out.
  shown_ = true;
  if (AdSwitches::current().showFailure) {
    report(&FullScreenAd::OnAdFullScreenContentFailed,
           AdError{AdNetwork::kShowFailed, "The house ad could not open full screen content."});
    return;
  }
  onReward_ = std::move(onReward);
  const bool rewarded = format_ == Format::Rewarded;
  if (rewarded)
    ++AdNetwork::stats().rewardedShown;
  else
    ++AdNetwork::stats().interstitialsShown;

  Transform& root = AdOverlay::root();
  GameObject& panel = AdOverlay::panel("AdFullScreen", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, kDim);
  panel.GetComponent<RectTransform>()->stretch();
  GameObject& card = AdOverlay::panel("AdCard", panel.transform(), {0.5f, 0.5f}, {0, 0}, {1240, 720}, kCard, 36);
  AdOverlay::panel("AdTag", card.transform(), {0, 1}, {140, -60}, {200, 56}, kAccent, 10);
  const AdTexts& words = AdTexts::current();
  AdOverlay::label("AdTagText", card.transform(), {0, 1}, {140, -60}, {200, 56},
                   rewarded ? words.rewardTag : words.adTag, 30, Color::rgb(24, 28, 40))
      .bold = true;
  AdOverlay::label("AdTitle", card.transform(), {0.5f, 0.5f}, {0, 150}, {1100, 120}, ad_.headline, 84).bold = true;
  AdOverlay::label("AdBody", card.transform(), {0.5f, 0.5f}, {0, 10}, {1100, 120}, ad_.body, 44, kSoft);
  // Empty for a rewarded ad until HouseAdPanel::Update writes the count into it. An interstitial
  // keeps this text, as Update returns early for it.
  auto& countdown = AdOverlay::label("AdCountdown", card.transform(), {0.5f, 0.5f}, {0, -150}, {1100, 90},
                                     rewarded ? "" : words.houseAd, 52, rewarded ? kAccent : kSoft);
  Button& close = AdOverlay::button("AdClose", card.transform(), {1, 1}, {-130, -60}, {200, 72}, words.close, kClose);

  auto& view = panel.AddComponent<HouseAdPanel>();
  // Weak, so an open panel does not keep its ad alive; otherwise the ad's destructor could not run
  // to take the panel down.
  view.ad = weak;
  view.rewarded = rewarded;
  view.remaining = AdSwitches::current().countdown;
  view.countdown = &countdown;
  view.closeCaption = close.gameObject().GetComponentInChildren<Text>();
  close.AddListener([v = Ref<HouseAdPanel>(&view)] {
    if (v) v->Close();
  });
  panel_ = &panel;
  report(&FullScreenAd::OnAdFullScreenContentOpened);
}

// Clears the reference at once, so isOpen is already false when the queued closed event runs.
void FullScreenAd::panelClosed() {
  panel_.reset();
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  MainThread::Post([weak] {
    auto self = weak.lock();
    if (self && !self->destroyed_ && self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
  });
}

// HouseAdPanel calls this at most once per panel. The amount is read here, before queueing.
// Closing the panel does not set destroyed_, so a reward already earned still arrives.
void FullScreenAd::rewardEarned() {
  ++AdNetwork::stats().rewardsPaid;
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  Reward reward{"Diamond", AdSwitches::current().rewardAmount};
  MainThread::Post([weak, reward] {
    auto self = weak.lock();
    if (self && !self->destroyed_ && self->onReward_) self->onReward_(reward);
  });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& /*request*/,
                          std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done) {
  loadAs<InterstitialAd>(Format::Interstitial, adUnitId, std::move(done));
}

void InterstitialAd::Show() { open(nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& /*request*/,
                      std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done) {
  loadAs<RewardedAd>(Format::Rewarded, adUnitId, std::move(done));
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) { open(std::move(onUserEarnedReward)); }

}  // namespace quillon::engine::ads
