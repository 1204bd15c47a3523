/** @file The level start's share of the in-level display: closing its popups and writing the title. */
#include <string>

#include "game/LevelControl.hpp"
#include "screens/UI_Level.hpp"

namespace quillon {

void LevelControl::ResetHud() {
  if (UI_Level* ui = UI_Level::control.get()) ui->Reset();
}

void LevelControl::SetHudTitle(const std::string& title) {
  if (UI_Level* ui = UI_Level::control.get())
    if (auto* label = ui->Title.get()) label->text = title;
}

}  // namespace quillon
