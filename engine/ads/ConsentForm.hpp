/** @file The local consent form: a panel with the privacy text and two answers. */
#pragma once

#include <functional>
#include <optional>

#include "engine/ads/AdTypes.hpp"

namespace quillon::engine::ads {

/**
 * Shows the panel "ConsentForm" on the overlay canvas when the consent status is
 * `Required`, and answers once on the main thread when the user has pressed
 * "ConsentAccept" or "ConsentDecline" (the answer is recorded first), or at once when no
 * form is needed. With the status still unknown (the update failed) no form can be shown
 * and the answer carries an error.
 */
class ConsentForm {
 public:
  ConsentForm() = delete;

  static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
  /** The form is on screen. */
  [[nodiscard]] static bool isShowing();
  /** The two buttons. */
  static void answer(bool granted);
  static void reset();
};

}  // namespace quillon::engine::ads
