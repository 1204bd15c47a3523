/** @file A message panel that shows and hides its own object; every popup of the level scene is one. */
#pragma once

#include "engine/Component.hpp"

namespace quillon {

/**
 * Put it on a panel object. The game logic opens the panel (the completion message, the
 * auto-solve offers), the panel's own buttons close it. Showing and hiding act on the
 * panel's own object only, so its children follow it.
 *
 *     if (auto* popup = ui.Msg_Confirm.get()) popup->Open();
 */
class SettingsPopup : public engine::Component {
 public:
  /// Shows the panel.
  void Open();
  /// Hides the panel.
  void Close();
  /// Shows the panel when it is hidden, hides it when it is shown (for toggle-like buttons).
  void checkEnable();
  /// True while the panel's own object is shown.
  [[nodiscard]] bool isOpen() const;
};

}  // namespace quillon
