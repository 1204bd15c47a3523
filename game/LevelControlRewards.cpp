/** @file The level controller's share of advertising: the banner and interstitial at level start and next level, the
 * rewarded video's diamond, the rating links. */
#include <string>

#include "ads/AdControl.hpp"
#include "engine/Application.hpp"
#include "game/LevelControl.hpp"
#include "screens/UI_Level.hpp"

#ifndef QUILLON_STORE_PACKAGE_ID
#define QUILLON_STORE_PACKAGE_ID "org.quillon.game"
#endif

namespace quillon {

namespace {
// The store page of this very app; the package id is a build setting, nothing from outside.
const std::string kStoreLink = std::string("market://details?id=") + QUILLON_STORE_PACKAGE_ID;
}  // namespace

void LevelControl::HideBannerAd() { AdControl::HideBanner(); }

void LevelControl::RequestInterstitialAd() {
  AdControl* ads = AdControl::control.get();
  if (ads && !ads->interstitialReady()) ads->LoadInterstitialAd();
}

void LevelControl::ShowInterstitialAd() {
  if (AdControl* ads = AdControl::control.get()) ads->showGoogleAd();
}

void LevelControl::ShowGoogleRewardedAd() {
  if (AdControl* ads = AdControl::control.get()) ads->showRewardedAd();
}

void LevelControl::ShowEarnedCoinMessage() {
  StartRoutine(ShowEarnedCoinMessage2());
  Save();
}

engine::Routine LevelControl::ShowEarnedCoinMessage2() {
  UI_Level* ui = UI_Level::control.get();
  SettingsPopup* popup = ui ? ui->Msg_VideoCompleted.get() : nullptr;
  if (popup) popup->Open();
  co_await engine::WaitSeconds(2);
  // Looked up again: the display may have gone in the meantime.
  ui = UI_Level::control.get();
  if (SettingsPopup* again = ui ? ui->Msg_VideoCompleted.get() : nullptr) again->Close();
}

void LevelControl::CheckRate() { engine::Application::OpenURL(kStoreLink); }

void LevelControl::Rate() { engine::Application::OpenURL(kStoreLink); }

}  // namespace quillon
