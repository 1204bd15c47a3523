/** @file The paged level chooser. */
#include "screens/SelectLevel.hpp"

#include <string>

#include "engine/World.hpp"
#include "engine/ui/Widgets.hpp"
#include "settings/Settings.hpp"

namespace quillon {

// Numbers the chooser's labels and stores the pressed level, both counting from
// `currentStartLevel`; after changing it, call `showLevels` again or the labels no longer match
// what a press loads.
void SelectLevel::showLevels() {
  engine::World& world = gameObject().world();
  for (int i = 0; i < 30; ++i)
    if (engine::GameObject* o = world.Find("Text" + std::to_string(i)))
      if (auto* label = o->GetComponent<engine::Text>()) label->text = std::to_string(currentStartLevel + i);
  const bool first = currentPage == 1;
  // Page 1 never counts as last, so the right arrow shows there even while `totalPages` is still
  // 0.
  const bool last = !first && currentPage >= totalPages;
  if (engine::GameObject* left = LevelLeft.get()) left->SetActive(!first);
  if (engine::GameObject* right = LevelRight.get()) right->SetActive(!last);
}

void SelectLevel::StartLevel(std::int32_t levelnumber) {
  // With a start of 31, button 4 stores 35, the number on "Text4".
  if (Settings* s = Settings::control.get()) s->SelectedLevel = levelnumber + currentStartLevel;
  gameObject().world().LoadScene("Game3D");
}

}  // namespace quillon
