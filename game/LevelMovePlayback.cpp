/** @file The figure's playback of a stored solution: its pace, a tap that speeds it up, and its end. */
#include <string>

#include "engine/Routine.hpp"
#include "engine/Time.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"

namespace quillon {

void LevelMove::playLetter(char letter) {
  // Any other character is a step that does nothing.
  if (const auto d = rules::directionFromSolutionLetter(letter)) go(*d);
}

void LevelMove::AutoSolving() {
  if (LevelControl* control = LevelControl::control.get()) control->lockControlPad = true;
  // One playback at a time: a second would play the same letters again from wherever the
  // first had brought the figure.
  if (playbackRoutine_) StopRoutine(playbackRoutine_);
  playbackPace_ = 1;
  playbackRoutine_ = StartRoutine(playSolution());
}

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
    playLetter(solution[index]);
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
    playLetter(solution[index]);
    snapToDestinations();
  }
}

void LevelMove::SpeedUpPlayback() {
  if (!playingBack()) return;
  playbackPace_ = playbackPace_ == 1 ? 4 : kStraightToSolved;
}

}  // namespace quillon
