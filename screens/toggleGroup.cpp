/** @file The first switched-on toggle of a toggle group. */
#include "screens/toggleGroup.hpp"

namespace quillon {

engine::Toggle* toggleGroup::GetActive(const engine::ToggleGroup& group) {
  for (engine::Toggle* t : group.toggles())
    if (t->isOn()) return t;
  return nullptr;
}

}  // namespace quillon
