/** @file The level controller's input lock and the on-screen pad's press and release. */
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "screens/UI_Level.hpp"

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

}  // namespace quillon
