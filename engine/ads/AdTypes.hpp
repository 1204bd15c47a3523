/** @file The small records the advertising and consent layer passes around: requests, errors, rewards, sizes. */
#pragma once

#include <string>

namespace quillon::engine::ads {

/** What an ad request carries. House ads target nobody, so it is empty. */
struct AdRequest {};

/** Why a load, a show or a consent step failed. */
struct AdError {
  int code = 0;
  std::string message;
  [[nodiscard]] std::string ToString() const { return message; }
};

/** Which house advertisement answered a load, in words. */
struct ResponseInfo {
  std::string description;
  [[nodiscard]] std::string ToString() const { return description; }
};

/** What a rewarded advertisement pays, as the network reports it. */
struct Reward {
  std::string Type;
  double Amount = 0;
};

/** A banner's size in canvas units; `AnchoredAdaptive` fills the screen's width. */
struct AdSize {
  float width = 0;
  float height = 0;
  /** The anchored adaptive banner for landscape at full screen width. */
  [[nodiscard]] static AdSize AnchoredAdaptiveLandscapeFullWidth();
};

enum class AdPosition { Top, Bottom };

/** Completion of the advertising SDK's start-up. */
struct InitializationStatus {
  bool ready = true;
};

/** Parameters of a consent information update. */
struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

/** An error of the consent layer (update or form). */
using FormError = AdError;

}  // namespace quillon::engine::ads
