/** @file The banner strip. */
#include "engine/ads/BannerView.hpp"

#include <utility>

#include "engine/World.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/AdTexts.hpp"
#include "engine/ui/Canvas.hpp"

namespace quillon::engine::ads {

// Loads a house advertisement and shows it as a strip on the overlay canvas. LoadAd() stores the
// network's later answer, Show() and Hide() record whether the strip is wanted, and refresh()
// brings the strip in line with both, so loading and showing may come in either order. The view
// must be held by a shared_ptr, because the callbacks reach it through weak_from_this(). Destroy()
// is final: later calls do nothing.
AdSize AdSize::AnchoredAdaptiveLandscapeFullWidth() {
  // Full width of the screen, at the height landscape banners take on phones (in canvas units).
  return {0, 96};
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& /*request*/) {
  if (destroyed_) return;
  // The answer comes later through the main thread's queue; a weak pointer lets the view go in the
  // meantime.
  std::weak_ptr<BannerView> weak = weak_from_this();
  AdNetwork::requestAd(
      "banner", adUnitId_,
      [weak](std::optional<HouseAd> ad, std::optional<ResponseInfo> info, std::optional<AdError> error) {
        auto self = weak.lock();
        // A view can be destroyed while its owner still holds it, so a successful lock is not
        // enough.
        if (!self || self->destroyed_) return;
        if (error) {
          // A failed load leaves the earlier advertisement in place, and a visible strip stays up.
          if (self->OnBannerAdLoadFailed) self->OnBannerAdLoadFailed(*error);
          return;
        }
        self->ad_ = std::move(ad);
        self->info_ = std::move(info);
        self->refresh();
        if (self->OnBannerAdLoaded) self->OnBannerAdLoaded();
        // Tested after the loaded handler, which may itself call Show(), Hide() or Destroy(). The
        // flag keeps a repeated load or Show() from recording a second impression.
        if (self->isVisible() && !self->impressed_) {
          self->impressed_ = true;
          if (self->OnAdImpressionRecorded) self->OnAdImpressionRecorded();
        }
      });
}

void BannerView::Show() {
  if (destroyed_) return;
  shown_ = true;
  refresh();
  if (isVisible() && !impressed_) {
    impressed_ = true;
    if (OnAdImpressionRecorded) OnAdImpressionRecorded();
  }
}

void BannerView::Hide() {
  if (destroyed_) return;
  shown_ = false;
  refresh();
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  shown_ = false;
  // The world removes the strip and its children at the end of the frame.
  if (GameObject* strip = strip_.get()) strip->world().Destroy(*strip);
  strip_.reset();
}

bool BannerView::isVisible() const { return !destroyed_ && shown_ && ad_.has_value(); }

void BannerView::refresh() {
  if (!isVisible()) {
    if (GameObject* strip = strip_.get()) strip->SetActive(false);
    return;
  }
  // Without a world nothing is built, and a later refresh tries again.
  if (!strip_ && World::hasCurrent()) {
    // The strip spans the screen's width: anchored on both sides at its edge.
    Transform& root = AdOverlay::root();
    // Anchors and pivot share this edge value, so the strip extends inwards from the edge of the
    // screen.
    const float y = position_ == AdPosition::Bottom ? 0.0f : 1.0f;
    GameObject& strip =
        AdOverlay::panel("AdBanner", root, {0.5f, y}, {0, 0}, {0, size_.height}, Color::rgb(24, 28, 40, 240));
    auto* rt = strip.GetComponent<RectTransform>();
    rt->anchorMin = {0, y};
    rt->anchorMax = {1, y};
    rt->pivot = {0.5f, y};
    auto& click = strip.AddComponent<Button>();
    std::weak_ptr<BannerView> weak = weak_from_this();
    click.AddListener([weak] {
      if (auto self = weak.lock(); self && self->OnAdClicked) self->OnAdClicked();
    });
    AdOverlay::panel("AdBanner Tag", strip.transform(), {0, 0.5f}, {60, 0}, {84, 48}, Color::rgb(245, 197, 24), 8);
    AdOverlay::label("AdBanner TagText", strip.transform(), {0, 0.5f}, {60, 0}, {84, 48}, AdTexts::current().adTag, 30,
                     Color::rgb(24, 28, 40))
        .bold = true;
    // Headline and body start empty because the loop below fills them on every visible refresh,
    // which also brings a newly loaded advertisement into an existing strip.
    AdOverlay::label("AdBanner Headline", strip.transform(), {0.5f, 0.5f}, {-360, 0}, {640, 80}, "", 38).bold = true;
    AdOverlay::label("AdBanner Body", strip.transform(), {0.5f, 0.5f}, {380, 0}, {900, 80}, "", 30,
                     Color::rgb(200, 208, 224));
    strip_ = &strip;
  }
  if (GameObject* strip = strip_.get()) {
    strip->SetActive(true);
    for (Transform* child : strip->transform().children()) {
      GameObject& c = child->gameObject();
      if (auto* t = c.GetComponent<Text>()) {
        // The labels are found by the names given above, so both places must change together.
        if (c.name == "AdBanner Headline") t->text = ad_->headline;
        if (c.name == "AdBanner Body") t->text = ad_->body;
      }
    }
  }
}

}  // namespace quillon::engine::ads
