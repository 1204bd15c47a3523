/** @file Operations of the level scene that are not built yet: each does nothing until its own file defines it. */
// Every definition here is a "not yet": it does nothing and reports nothing, so the level
// start, the board, moves, undo and the view can run and be tested before completion, stars,
// auto-solving, the pad, the in-level display and the ad placements exist. Whoever builds one
// of those deletes its definitions from this file and defines them in its own file:
//   game/LevelControlCompletion.cpp  HandleCompletion, NextLevel, CaculateChallengeStars,
//                                    LevelMove::StartDancing
//   game/LevelControlAutoSolve.cpp   CheckAutoSolvingNeedCoins, CheckCoin, AutoSolving,
//                                    LevelMove::AutoSolving
//   game/LevelControlInput.cpp       the eight pad operations, Update (the diamond label)
//   the in-level display             ResetHud, SetHudTitle
//   the ad placements                HideBannerAd, RequestInterstitialAd, ShowGoogleRewardedAd,
//                                    ShowEarnedCoinMessage, ShowEarnedCoinMessage2, CheckRate, Rate
// When the last one has gone, delete this file.
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"

namespace quillon {

void LevelControl::HandleCompletion() {}
void LevelControl::NextLevel() {}
void LevelControl::CaculateChallengeStars() {}
void LevelMove::StartDancing() {}

void LevelControl::CheckAutoSolvingNeedCoins() {}
void LevelControl::CheckCoin() {}
void LevelControl::AutoSolving() {}
void LevelMove::AutoSolving() {}

void LevelControl::Update() {}
void LevelControl::UpButtonPress() {}
void LevelControl::UpButtonRelease() {}
void LevelControl::DownButtonPress() {}
void LevelControl::DownButtonRelease() {}
void LevelControl::LeftButtonPress() {}
void LevelControl::LeftButtonRelease() {}
void LevelControl::RightButtonPress() {}
void LevelControl::RightButtonRelease() {}

void LevelControl::ResetHud() {}
void LevelControl::SetHudTitle(const std::string& /*title*/) {}

void LevelControl::HideBannerAd() {}
void LevelControl::RequestInterstitialAd() {}
void LevelControl::ShowGoogleRewardedAd() {}
void LevelControl::ShowEarnedCoinMessage() {}
engine::Routine LevelControl::ShowEarnedCoinMessage2() { co_return; }
void LevelControl::CheckRate() {}
void LevelControl::Rate() {}

}  // namespace quillon
