/** @file Auto-solving: the price by pack, the offer, the payment and the playback of the stored solution. */
#include <cctype>
#include <optional>
#include <string>

#include "engine/Log.hpp"
#include "engine/Routine.hpp"
#include "engine/Time.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/LevelScoring.hpp"
#include "screens/UI_Level.hpp"

namespace quillon {

namespace {

/// The direction of a solution letter; any other character is a step that does nothing.
std::optional<rules::Direction> letterDirection(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'u':
      return rules::Direction::Up;
    case 'd':
      return rules::Direction::Down;
    case 'l':
      return rules::Direction::Left;
    case 'r':
      return rules::Direction::Right;
    default:
      return std::nullopt;
  }
}

void playLetter(LevelMove& figure, char letter) {
  if (const auto d = letterDirection(letter)) {
    switch (*d) {
      case rules::Direction::Up:
        figure.GoUp();
        break;
      case rules::Direction::Down:
        figure.GoDown();
        break;
      case rules::Direction::Left:
        figure.GoLeft();
        break;
      case rules::Direction::Right:
        figure.GoRight();
        break;
    }
  }
}

}  // namespace

engine::Routine LevelMove::playSolution() {
  co_await engine::WaitSeconds{0.2};
  const LevelControl* started = LevelControl::control.get();
  const std::int32_t level = started ? started->currentLevel : 0;
  for (std::size_t index = 0;; ++index) {
    LevelControl* control = LevelControl::control.get();
    // Selecting another level ends the playback: its letters belong to this board only.
    if (control == nullptr || control->currentLevel != level) break;
    const std::string& solution = control->CurrentLevelSolution;
    if (playbackPace_ >= kStraightToSolved) {
      finishPlayback(solution, index);
      index = solution.size();
    }
    if (index >= solution.size()) {
      // A solved board keeps the lock: the completion holds it until its popup shows and the
      // player moves on. Only a playback that did not solve gives the board back.
      const bool solved = !RunCompleted || (board_.solved() && boxobject && control->Steps >= 1);
      if (!solved) control->lockControlPad = false;
      break;
    }
    playLetter(*this, solution[index]);
    // A second at 1x, a quarter at 4x; a tap during the wait shortens it at once.
    const double from = engine::Time::time();
    co_await engine::WaitUntil{[this, from] {
      return playbackPace_ >= kStraightToSolved || engine::Time::time() - from >= 1.0 / playbackPace_ - 1e-9;
    }};
    while (playbackPace_ < kStraightToSolved && (!isAtRest() || (boxmove && !isBoxAtRest())))
      co_await engine::WaitSeconds{0.1 / playbackPace_};
  }
  playbackPace_ = 0;
  playbackRoutine_ = 0;
}

void LevelMove::snapToDestinations() {
  transform().setPosition(pos);
  if (boxmove)
    if (engine::GameObject* box = boxobject.get()) box->transform().setPosition(boxpos);
}

void LevelMove::finishPlayback(const std::string& solution, std::size_t index) {
  snapToDestinations();
  for (; index < solution.size(); ++index) {
    playLetter(*this, solution[index]);
    snapToDestinations();
  }
}

void LevelMove::SpeedUpPlayback() {
  if (!playingBack()) return;
  playbackPace_ = playbackPace_ == 1 ? 4 : kStraightToSolved;
}

void LevelControl::CheckAutoSolvingNeedCoins() {
  if (collection() == nullptr)
    if (const auto price = autoSolvePrice(currentLevel)) AutoSolvingNeedCoins = *price;
  engine::Log::Info(std::to_string(AutoSolvingNeedCoins));
}

void LevelControl::CheckCoin() {
  if (inputLocked()) return;
  if (collection()) {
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
  if (collection()) return;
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

void LevelMove::AutoSolving() {
  if (LevelControl* control = LevelControl::control.get()) control->lockControlPad = true;
  // One playback at a time: a second would play the same letters again from wherever the
  // first had brought the figure.
  if (playbackRoutine_) StopRoutine(playbackRoutine_);
  playbackPace_ = 1;
  playbackRoutine_ = StartRoutine(playSolution());
}

}  // namespace quillon
