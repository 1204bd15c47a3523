/** @file Start-up of the local advertising SDK. */
#pragma once

#include <functional>

#include "engine/ads/AdTypes.hpp"

namespace quillon::engine::ads {

/**
 * The advertising SDK's entry point. `Initialize` answers once, on the main thread, after the
 * switches' latency. Loading before it is allowed (as with real SDKs) but the game waits for it.
 */
class MobileAds {
 public:
  MobileAds() = delete;
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  /** How many times Initialize was called in this run (the game calls it once). */
  [[nodiscard]] static int initializeCalls();
  [[nodiscard]] static bool initialized();
  static void reset();
};

}  // namespace quillon::engine::ads
