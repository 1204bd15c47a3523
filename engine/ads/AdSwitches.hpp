/** @file The switches of the local advertising and consent layer: fill, failures, latency, consent. */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillon::engine::ads {

/** How the consent layer answers the consent information update. */
enum class ConsentMode {
  Remembered,   ///< the form until the user has answered once; the answer is kept in the data folder
  Required,     ///< the form on every launch
  NotRequired,  ///< never a form
  UpdateError,  ///< the update reports an error; no form can be shown
};

/**
 * Process-wide switches that make the local advertising network take every path a real one
 * can: no fill, load failure, show failure, slow answers, and the consent cases. The game's
 * flags `--ads MODE` and `--consent MODE` set them before the first scene loads; tests set
 * the fields directly, also while the game runs (a switch counts from the next request).
 */
struct AdSwitches {
  bool noFill = false;        ///< loads answer "no fill"
  bool loadFailure = false;   ///< loads answer with a network error
  bool showFailure = false;   ///< full-screen ads fail to open
  double latency = 0;         ///< seconds of frame time before a load or start-up answers
  double countdown = 5;       ///< seconds a rewarded video runs before it pays
  double rewardAmount = 1;    ///< the amount the network reports with a reward
  ConsentMode consent = ConsentMode::Remembered;

  /** The switches in force. */
  [[nodiscard]] static AdSwitches& current();

  /**
   * Applies `--ads MODE`: a comma-separated list of `fill` (all off), `no-fill`,
   * `load-failure`, `show-failure`, `latency=SECONDS`, `countdown=SECONDS`, `reward=AMOUNT`.
   * Returns a readable message and changes nothing when a part is not understood.
   */
  [[nodiscard]] std::optional<std::string> applyAds(std::string_view mode);
  /** Applies `--consent MODE`: `remembered`, `required`, `not-required` or `update-error`. */
  [[nodiscard]] std::optional<std::string> applyConsent(std::string_view mode);
};

}  // namespace quillon::engine::ads
