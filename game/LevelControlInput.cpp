/** @file The on-screen pad's press and release operations and the diamond label of the level controller. */
#include <string>

#include "game/LevelControl.hpp"

namespace quillon {

// The pad buttons only hold their flags; the figure's per-frame step reads them under the
// input lock, so a button held while the lock is set steers again once it clears.
void LevelControl::UpButtonPress() { upButtonPress = true; }
void LevelControl::UpButtonRelease() { upButtonPress = false; }
void LevelControl::DownButtonPress() { downButtonPress = true; }
void LevelControl::DownButtonRelease() { downButtonPress = false; }
void LevelControl::LeftButtonPress() { leftButtonPress = true; }
void LevelControl::LeftButtonRelease() { leftButtonPress = false; }
void LevelControl::RightButtonPress() { rightButtonPress = true; }
void LevelControl::RightButtonRelease() { rightButtonPress = false; }

void LevelControl::Update() {
  if (!IsGameMode) return;
  if (auto* label = CoinText.get()) label->text = std::to_string(coins);
}

}  // namespace quillon
