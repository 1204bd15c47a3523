/** @file The words the advertising layer shows (consent form, house advertisements), which the game may give in the
 * player's language. */
#pragma once

#include <array>
#include <string>
#include <utility>

namespace quillon::engine::ads {

/**
 * Every text of the consent form and the house advertisements. The layer starts with the
 * English texts; the game hands it the player's language with `use` before the consent step,
 * so the layer itself knows no wording table.
 */
struct AdTexts {
  std::string consentTitle = "Your privacy";
  std::string consentAbout = "Quillon shows advertisements for the game itself.";
  std::string consentDeclineMeans =
      "Declining means: the house ads still show, taken in turn, never chosen from your play.";
  std::string consentNothingKept = "Nothing about you is kept or sent; only your answer stays on this computer.";
  std::string decline = "Decline";
  std::string accept = "Accept";
  std::string adTag = "AD";
  std::string rewardTag = "REWARD";
  std::string houseAd = "House advertisement";
  std::string close = "Close";
  std::string rewardIn = "Reward in {} s";  ///< "{}" stands for the seconds left
  std::string rewardEarned = "Reward earned";
  /// Headline and body of each house advertisement; they speak of the game itself only.
  std::array<std::pair<std::string, std::string>, 4> houseAds{{
      {"Quillon: 750 levels", "Five packs from Entrance to Extreme. How far can you push?"},
      {"Stuck on a level?", "Auto-solve plays the stored solution for a few diamonds."},
      {"Three stars", "Match the best move count to earn all three stars."},
      {"Top-down view", "Switch to the 2D view for a clear look at the board."},
  }};

  /// The texts in use.
  [[nodiscard]] static const AdTexts& current();
  /// Replaces the texts in use (panels built later show them).
  static void use(AdTexts texts);
  /// `rewardIn` with the seconds put in.
  [[nodiscard]] std::string rewardInSeconds(int seconds) const;
};

}  // namespace quillon::engine::ads
