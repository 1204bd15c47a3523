/** @file The local consent layer: the user's consent status and its update. */
#pragma once

#include <functional>
#include <optional>

#include "engine/ads/AdTypes.hpp"

namespace quillon::engine::ads {

/**
 * Where a user-consent SDK would keep the consent status. `Update` answers once on the main
 * thread, after the switches' latency, as the switches' consent mode says: with the
 * `Remembered` mode a form is required until the user has answered it once (the answer is
 * kept in "consent.txt" of the data folder, the consent layer's file, not the game's), with
 * `Required` on every launch, with `NotRequired` never, and `UpdateError` reports an error
 * and leaves the status unknown.
 */
class ConsentInformation {
 public:
  enum class Status { Unknown, Required, NotRequired, Obtained };

  ConsentInformation() = delete;

  static void Update(const ConsentRequestParameters& parameters, std::function<void(std::optional<FormError>)> done);
  [[nodiscard]] static Status ConsentStatus();
  /** Ads may be requested: consent obtained or not needed. */
  [[nodiscard]] static bool CanRequestAds();
  /** How many updates were asked for in this run. */
  [[nodiscard]] static int updateCalls();

  // For the form.
  static void recordAnswer(bool granted);
  /** The remembered answer: "granted", "declined" or nothing. */
  [[nodiscard]] static std::optional<std::string> rememberedAnswer();

  static void reset();
};

}  // namespace quillon::engine::ads
