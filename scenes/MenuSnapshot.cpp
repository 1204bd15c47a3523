/** @file The menu's and the ad placements' keys of the driver's snapshot. */
#include "scenes/MenuSnapshot.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdControl.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/ConsentForm.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/ui/Widgets.hpp"
#include "screens/StartControl.hpp"
#include "settings/Settings.hpp"

namespace quillon::scenes {

using engine::Json;

namespace {

// A label that isn't set gives null, so a reader can tell it from a label whose text is empty.
Json textOf(const engine::Ref<engine::Text>& label) { return label ? Json(label->text) : Json(nullptr); }

// What the 150 items show: their first and last numbers, how many carry a level picture,
// a check mark, and each star picture.
Json levelItems(engine::World& world, const StartControl& menu) {
  // An item adds to these counts only if it has at least four images, so they can cover fewer
  // items than the slots found.
  int pictures = 0, marks = 0;
  std::array<int, 4> stars{};
  // The position in this array is the number of stars, and stars[k] counts the pictures equal to
  // starNames[k]. The order must stay as it is, because the output array carries no names.
  const std::array<const std::string*, 4> starNames{&menu.no_Star, &menu.one_Star, &menu.two_Star, &menu.three_Star};
  Json first = nullptr, last = nullptr;
  for (int slot = 1; slot <= 150; ++slot) {
    engine::GameObject* item = world.Find("Level (" + std::to_string(slot) + ")");
    if (!item) continue;
    // Slot 1 fills first and each later slot overwrites last, so last ends as the number of the
    // highest slot found with a text, or null if only slot 1 exists.
    if (auto* number = item->GetComponentInChildren<engine::Text>()) (slot == 1 ? first : last) = number->text;
    // The item's own image goes in first, then those of its direct children in child order. With
    // an own image present, index 1 is the level picture, 2 the check mark and 3 the stars; a
    // child without an image takes no index, so reordering children changes what is counted.
    std::vector<engine::Image*> images;
    if (auto* own = item->GetComponent<engine::Image>()) images.push_back(own);
    for (engine::Transform* child : item->transform().children())
      if (auto* image = child->gameObject().GetComponent<engine::Image>()) images.push_back(image);
    if (images.size() < 4) continue;
    if (!images[1]->picture.empty()) ++pictures;
    if (images[2]->picture == menu.CheckImage) ++marks;
    // A picture that matches none of the four names is counted nowhere, so the sum can be below
    // the number of items.
    for (size_t k = 0; k < 4; ++k)
      if (images[3]->picture == *starNames[k]) ++stars[k];
  }
  Json starCounts = Json::array();
  for (int n : stars) starCounts.push(n);
  return Json::object()
      .set("first", first)
      .set("last", last)
      .set("withPicture", pictures)
      .set("checkMarks", marks)
      .set("stars", std::move(starCounts));
}

}  // namespace

// Without a menu, screen is null and the other menu keys are not written at all, while the
// settings and ad keys below are written in either case.
void addMenuSnapshot(Json& j, engine::World& world) {
  j["scene"] = world.activeScene();
  if (const StartControl* menu = StartControl::control.get()) {
    j["screen"] = menu->screen();
    j["packCounters"] = Json::object()
                            .set("Entrance", textOf(menu->CountEntrance))
                            .set("Easy", textOf(menu->CountEasy))
                            .set("Medium", textOf(menu->CountMedium))
                            .set("Hard", textOf(menu->CountHard))
                            .set("Extreme", textOf(menu->CountExtreme));
    j["levelHeader"] = Json::object()
                           .set("pack", textOf(menu->CountEasyHard_Level))
                           .set("range", textOf(menu->CountDimension_Level))
                           .set("solved", textOf(menu->CountLevel));
    j["levelItems"] = levelItems(world, *menu);
    const auto position = menu->listPosition();
    // The test is for presence, so a position of 0 is written as 0 and not as null.
    j["levelListPosition"] = position ? Json(static_cast<double>(*position)) : Json(nullptr);
    j["loadProgress"] = menu->async ? Json(menu->async->progress) : Json(nullptr);
  } else {
    j["screen"] = nullptr;
  }
  const Settings* s = Settings::control.get();
  j["SelectedPack"] = s ? Json(s->SelectedPack) : Json(nullptr);
  j["SelectedLevel"] = s ? Json(s->SelectedLevel) : Json(nullptr);

  const AdControl* ads = AdControl::control.get();
  // The whole key is null unless both the ad control and its banner exist.
  if (ads && ads->bannerView)
    j["banner"] = Json::object()
                      .set("loaded", ads->bannerView->isLoaded())
                      .set("shown", ads->bannerView->isShown())
                      .set("visible", ads->bannerView->isVisible());
  else
    j["banner"] = nullptr;
  const auto& stats = engine::ads::AdNetwork::stats();
  // Both ready flags are also false when there is no ad control; placements tells that case apart.
  // The shown and paid counts come from the network's own statistics and need no ad control.
  j["ads"] = Json::object()
                 .set("placements", ads != nullptr)
                 .set("initialized", engine::ads::MobileAds::initialized())
                 .set("consentFormShown", engine::ads::ConsentForm::isShowing())
                 .set("interstitialReady", ads && ads->interstitialReady())
                 .set("rewardedReady", ads && ads->rewardedReady())
                 .set("interstitialsShown", stats.interstitialsShown)
                 .set("rewardedShown", stats.rewardedShown)
                 .set("rewardsPaid", stats.rewardsPaid)
                 .set("fullScreenOpen", world.Find("AdFullScreen") != nullptr);
}

}  // namespace quillon::scenes
