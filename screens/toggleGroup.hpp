/** @file A helper that tells which toggle of a toggle group is switched on. */
#pragma once

#include "engine/ui/Widgets.hpp"

namespace quillon {

/**
 * Static helper for scene controls that read a radio-style choice.
 *
 *     if (engine::Toggle* on = toggleGroup::GetActive(group)) { ... }
 */
class toggleGroup {
 public:
  toggleGroup() = delete;

  /// The first toggle of `group` (in the order the toggles were created) that is on, or
  /// nullptr when none is.
  [[nodiscard]] static engine::Toggle* GetActive(const engine::ToggleGroup& group);
};

}  // namespace quillon
