/** @file The level item's number label for the first pack. */
#include "screens/setLevelNumber.hpp"

#include <string>

#include "engine/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "settings/Settings.hpp"

namespace quillon {

// Every check that fails returns early and leaves the label untouched.
void setLevelNumber::setNumber() {
  const Settings* s = Settings::control.get();
  if (!s || s->SelectedPack != 1) return;
  const std::string& name = gameObject().name;
  static constexpr std::string_view kPrefix = "Level (";
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return;
  // For "Level (12)" the prefix is 7 characters and the bracket is at 9, so 2 characters, "12",
  // are copied.
  const size_t close = name.find(')', kPrefix.size());
  if (close == std::string::npos) return;
  for (engine::Transform* child : transform().children()) {
    if (child->gameObject().name != "number") continue;
    if (auto* label = child->gameObject().GetComponent<engine::Text>())
      label->text = name.substr(kPrefix.size(), close - kPrefix.size());
    // The first child named "number" ends the search, even without a Text.
    return;
  }
}

}  // namespace quillon
