/** @file Operations of the level scene that are not built yet: each does nothing until its own file defines it. */
// Every definition here is a "not yet": it does nothing and reports nothing, so the level
// start, the board, moves, undo and the view can run and be tested before completion, stars,
// auto-solving, the pad, the in-level display and the ad placements exist. Whoever builds one
// of those deletes its definitions from this file and defines them in its own file:
//   the ad placements                HideBannerAd, RequestInterstitialAd, ShowInterstitialAd,
//                                    ShowGoogleRewardedAd, ShowEarnedCoinMessage,
//                                    ShowEarnedCoinMessage2, CheckRate, Rate
// When the last one has gone, delete this file.
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"

namespace quillon {

void LevelControl::HideBannerAd() {}
void LevelControl::RequestInterstitialAd() {}
void LevelControl::ShowInterstitialAd() {}
void LevelControl::ShowGoogleRewardedAd() {}
void LevelControl::ShowEarnedCoinMessage() {}
engine::Routine LevelControl::ShowEarnedCoinMessage2() { co_return; }
void LevelControl::CheckRate() {}
void LevelControl::Rate() {}

}  // namespace quillon
