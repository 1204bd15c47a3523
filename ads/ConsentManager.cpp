/** @file The consent step and the one-time start of advertising. */
#include "ads/ConsentManager.hpp"

#include "ads/AdControl.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdTexts.hpp"
#include "engine/ads/ConsentForm.hpp"
#include "engine/ads/ConsentInformation.hpp"
#include "engine/ads/MobileAds.hpp"
#include "settings/Settings.hpp"

namespace quillon {

using engine::Log;
namespace ads = engine::ads;

bool ConsentManager::_handled = false;

namespace {

/// The advertising layer's texts in the player's language, from the wording table.
ads::AdTexts wordedAdTexts() {
  const auto w = [](int key) { return Settings::getWording(key); };
  ads::AdTexts t;
  t.consentTitle = w(WordingKey::ConsentTitle);
  t.consentAbout = w(WordingKey::ConsentAbout);
  t.consentDeclineMeans = w(WordingKey::ConsentDeclineMeans);
  t.consentNothingKept = w(WordingKey::ConsentNothingKept);
  t.decline = w(WordingKey::Decline);
  t.accept = w(WordingKey::Accept);
  t.adTag = w(WordingKey::AdTag);
  t.rewardTag = w(WordingKey::RewardTag);
  t.houseAd = w(WordingKey::HouseAd);
  t.close = w(WordingKey::Close);
  t.rewardIn = w(WordingKey::RewardIn);
  t.rewardEarned = w(WordingKey::RewardEarned);
  for (int i = 0; i < WordingKey::HouseAdCount; ++i)
    t.houseAds[static_cast<std::size_t>(i)] = {w(WordingKey::HouseAdFirst + 2 * i),
                                               w(WordingKey::HouseAdFirst + 2 * i + 1)};
  return t;
}

}  // namespace

void ConsentManager::Awake() {
  if (_handled) {
    // A consent step already ran in this process: the menu scene was loaded again.
    duplicate_ = true;
    gameObject().world().Destroy(gameObject());
    return;
  }
  _handled = true;
  engine::World::DontDestroyOnLoad(gameObject());
}

void ConsentManager::Start() {
  if (duplicate_) return;
  // The form and every advertisement after it speak the player's language.
  ads::AdTexts::use(wordedAdTexts());
  RequestGdprConsent();
}

void ConsentManager::RequestGdprConsent() {
  ads::ConsentRequestParameters parameters;
  parameters.TagForUnderAgeOfConsent = false;
  ads::ConsentInformation::Update(parameters,
                                  [self = engine::Ref<ConsentManager>(this)](std::optional<ads::FormError> error) {
                                    if (ConsentManager* c = self.get()) c->OnConsentUpdated(error);
                                  });
}

void ConsentManager::OnConsentUpdated(const std::optional<ads::FormError>& error) {
  // Errors do not stop the step: what may be requested afterwards is for the SDKs to enforce.
  if (error) Log::Info("Consent information update failed: " + error->ToString());
  ads::ConsentForm::LoadAndShowConsentFormIfRequired(
      [self = engine::Ref<ConsentManager>(this)](std::optional<ads::FormError> formError) {
        if (formError) Log::Info("Consent form: " + formError->ToString());
        if (ConsentManager* c = self.get()) c->InitAdMobOnce();
      });
}

void ConsentManager::InitAdMobOnce() {
  if (_admobInitialized) return;
  _admobInitialized = true;
  Log::Info("Initializing the Google Mobile Ads SDK after the GDPR and ATT consent steps.");
  ads::MobileAds::Initialize([](const ads::InitializationStatus&) {
    if (AdControl* placements = AdControl::control.get())
      placements->InitAdsAfterConsent();
    else
      Log::Error("Advertising is initialised but no ad placements exist to load.");
  });
}

void ConsentManager::OnExplainerContinue() {
  if (engine::GameObject* panel = explainerPanel.get()) panel->SetActive(false);
  InitAdMobOnce();
}

}  // namespace quillon
