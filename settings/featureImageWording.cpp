/** @file Sets a scene label's text from the wording table when the label's object starts. */
#include "settings/featureImageWording.hpp"

#include <stdexcept>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ui/Widgets.hpp"
#include "settings/Settings.hpp"

namespace quillon {

void featureImageWording::Start() {
  auto* label = gameObject().GetComponent<engine::Text>();
  if (label == nullptr) {
    engine::Log::Error("featureImageWording on '" + gameObject().name + "' has no text label to fill.");
    return;
  }
  try {
    label->text = Settings::getWording(index);
  } catch (const std::out_of_range& e) {
    engine::Log::Error(std::string(e.what()) + "; label '" + gameObject().name + "' keeps its text.");
  }
}

}  // namespace quillon
