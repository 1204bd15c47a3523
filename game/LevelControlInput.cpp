/** @file The input lock, the on-screen pad's press and release operations and the diamond label of the level
 * controller. */
#include <string>

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"

namespace quillon {

bool LevelControl::inputLocked() const {
  if (lockControlPad) return true;
  // A solved board stays as it was solved until the player moves on or restarts, whatever
  // a playback's end has done to the lock.
  if (const LevelMove* figure = LevelMove::Instance.get(); figure && !figure->RunCompleted) return true;
  const UI_Level* ui = UI_Level::control.get();
  return ui && ui->anyPopupOpen();
}

namespace {

// A button pressed while the board is being built moves nothing, not even once it stands;
// one pressed during a glide is remembered and played when the glide ends.
bool pressPad(LevelControl& control, rules::Direction d) {
  if (!control.boardBuilt()) return false;
  if (LevelMove* figure = LevelMove::Instance.get(); figure && !control.inputLocked() && !figure->isAtRest())
    figure->Remember(d);
  return true;
}

}  // namespace

// The pad buttons hold their flags; the figure's per-frame step reads them under the input
// lock, so a button held while a popup is open steers again once it closes.
void LevelControl::UpButtonPress() { upButtonPress = pressPad(*this, rules::Direction::Up); }
void LevelControl::UpButtonRelease() { upButtonPress = false; }
void LevelControl::DownButtonPress() { downButtonPress = pressPad(*this, rules::Direction::Down); }
void LevelControl::DownButtonRelease() { downButtonPress = false; }
void LevelControl::LeftButtonPress() { leftButtonPress = pressPad(*this, rules::Direction::Left); }
void LevelControl::LeftButtonRelease() { leftButtonPress = false; }
void LevelControl::RightButtonPress() { rightButtonPress = pressPad(*this, rules::Direction::Right); }
void LevelControl::RightButtonRelease() { rightButtonPress = false; }

void LevelControl::Update() {
  pollHint();
  if (const auto dropped = engine::Input::takeDroppedFile()) {
    std::string error;
    if (OpenCollection(*dropped, error)) {
      if (Settings* s = Settings::control.get()) s->SelectedLevel = 0;  // its first unsolved level
      StartSelectLevel();
      return;
    }
    // The level in play goes on; the file's problem is in the log and on the title.
    engine::Log::Error(error);
    SetHudTitle(error.substr(0, error.find('\n')));
  }
  if (!IsGameMode) return;
  if (auto* label = CoinText.get()) label->text = std::to_string(coins);
  // Export works on a solved board too: that is when a solution is worth keeping.
  if (engine::Input::GetKeyDown(engine::Key::C)) ExportSolution();
  if (engine::Input::GetKeyDown(engine::Key::Escape)) menu();
}

}  // namespace quillon
