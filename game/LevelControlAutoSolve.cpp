/** @file Auto-solving: the price by pack, the offer, the payment and the playback of the stored solution. */
#include <cctype>
#include <string>

#include "engine/Log.hpp"
#include "engine/Routine.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/LevelScoring.hpp"
#include "screens/UI_Level.hpp"

namespace quillon {

namespace {

/// Plays `CurrentLevelSolution` through the figure's own move operations, one letter a
/// second, each letter only once the figure and the box it moved are at rest again.
engine::Routine playSolution(LevelMove& figure) {
  co_await engine::WaitSeconds{0.2};
  const LevelControl* started = LevelControl::control.get();
  const std::int32_t level = started ? started->currentLevel : 0;
  for (std::size_t index = 0;; ++index) {
    LevelControl* control = LevelControl::control.get();
    // Selecting another level ends the playback: its letters belong to this board only.
    if (control == nullptr || control->currentLevel != level) co_return;
    if (index >= control->CurrentLevelSolution.size()) {
      control->lockControlPad = false;
      co_return;
    }
    switch (std::tolower(static_cast<unsigned char>(control->CurrentLevelSolution[index]))) {
      case 'u':
        figure.GoUp();
        break;
      case 'd':
        figure.GoDown();
        break;
      case 'l':
        figure.GoLeft();
        break;
      case 'r':
        figure.GoRight();
        break;
      default:
        break;  // any other character is a step that does nothing
    }
    co_await engine::WaitSeconds{1};
    while (!figure.isAtRest() || (figure.boxmove && !figure.isBoxAtRest())) co_await engine::WaitSeconds{0.1};
  }
}

}  // namespace

void LevelControl::CheckAutoSolvingNeedCoins() {
  if (const auto price = autoSolvePrice(currentLevel)) AutoSolvingNeedCoins = *price;
  engine::Log::Info(std::to_string(AutoSolvingNeedCoins));
}

void LevelControl::CheckCoin() {
  if (lockControlPad) return;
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
  // Only a paid playback starts: the confirmation can still be on screen after the balance
  // it was offered on has gone, and a playback without payment would be a free solution.
  if (coins < AutoSolvingNeedCoins) {
    engine::Log::Info("Auto-solving refused: " + std::to_string(coins) + " diamonds, " +
                      std::to_string(AutoSolvingNeedCoins) + " needed.");
    return;
  }
  coins -= AutoSolvingNeedCoins;  // saved with the next save of the record (the completion)
  RestartLevel();
  IsAutoSolving = true;
  if (LevelMove* figure = LevelMove::Instance.get()) figure->AutoSolving();
}

void LevelMove::AutoSolving() {
  if (LevelControl* control = LevelControl::control.get()) control->lockControlPad = true;
  // One playback at a time: a second would play the same letters again from wherever the
  // first had brought the figure.
  if (playbackRoutine_) StopRoutine(playbackRoutine_);
  playbackRoutine_ = StartRoutine(playSolution(*this));
}

}  // namespace quillon
