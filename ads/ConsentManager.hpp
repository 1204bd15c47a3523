/** @file The consent step: asks for the user's consent once per run, then starts advertising once. */
#pragma once

#include <optional>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/ads/AdTypes.hpp"

namespace quillon {

/**
 * On the menu scene. The first one of a run takes charge (`_handled`) and survives scene
 * loads; every later copy destroys its own object when it wakes, so loading the menu again
 * asks nothing. When it starts it updates the consent information, lets the consent layer
 * show its form when one is required, and then, whatever went wrong on the way, initialises
 * the advertising SDK once; that SDK's completion starts the ad placements
 * (`AdControl::InitAdsAfterConsent`). The explainer panel's continue button may do the
 * initialisation earlier; whichever comes second finds it done.
 */
class ConsentManager : public engine::Component {
 public:
  /// A consent step has taken charge in this run of the process.
  static bool _handled;
  /// This component has started the advertising SDK's initialisation.
  bool _admobInitialized = false;
  /// A panel explaining the ads, with a continue button; may be absent.
  engine::Ref<engine::GameObject> explainerPanel;

  void Awake() override;
  void Start() override;

  /// The explainer panel's continue button: hides the panel and initialises advertising.
  void OnExplainerContinue();
  void RequestGdprConsent();
  void OnConsentUpdated(const std::optional<engine::ads::FormError>& error);
  void InitAdMobOnce();

 private:
  bool duplicate_ = false;
};

}  // namespace quillon
