/** @file Auto-solving for the level controller: the price by pack, the offer and the payment. */
#include <string>

#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/LevelScoring.hpp"
#include "screens/UI_Level.hpp"

namespace quillon {

void LevelControl::CheckAutoSolvingNeedCoins() {
  if (levelSource().offersAutoSolve())
    if (const auto price = autoSolvePrice(currentLevel)) AutoSolvingNeedCoins = *price;
  engine::Log::Info(std::to_string(AutoSolvingNeedCoins));
}

void LevelControl::CheckCoin() {
  if (inputLocked()) return;
  if (!levelSource().offersAutoSolve()) {
    // A collection level carries no stored solution to play back.
    engine::Log::Info("Auto-solving is offered for the built-in levels only.");
    return;
  }
  const std::string price = std::to_string(AutoSolvingNeedCoins);
  engine::Log::Info("Need:" + price);
  UI_Level* ui = UI_Level::control.get();
  if (coins < AutoSolvingNeedCoins) {
    if (ui && ui->Msg_NoDiamond) ui->Msg_NoDiamond->Open();
    if (ui && ui->NoDiamondMessage) ui->NoDiamondMessage->text = "x" + price;
  } else {
    if (ui && ui->Msg_Confirm) ui->Msg_Confirm->Open();
    if (ui && ui->ConfirmAutoSolvingMessage) ui->ConfirmAutoSolvingMessage->text = "x" + price + "?";
  }
}

void LevelControl::AutoSolving() {
  if (!levelSource().offersAutoSolve()) return;
  // Only a paid playback starts: the confirmation can still be on screen after the balance
  // it was offered on has gone, and a playback without payment would be a free solution.
  if (coins < AutoSolvingNeedCoins) {
    engine::Log::Info("Auto-solving refused: " + std::to_string(coins) + " diamonds, " +
                      std::to_string(AutoSolvingNeedCoins) + " needed.");
    return;
  }
  coins -= AutoSolvingNeedCoins;
  // Saved before a letter plays: leaving the level during the playback must not hand the
  // diamonds back.
  Save();
  RestartLevel();
  IsAutoSolving = true;
  if (LevelMove* figure = LevelMove::Instance.get()) figure->AutoSolving();
}

}  // namespace quillon
