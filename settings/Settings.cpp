/** @file Registration of the one settings object and the wording lookup in the device language. */
#include "settings/Settings.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace quillon {

engine::Ref<Settings> Settings::control;

void Settings::Awake() {
  if (!control) {
    control = this;
    engine::World::DontDestroyOnLoad(gameObject());
  } else if (&control->gameObject() != &gameObject()) {
    // The menu scene brings a fresh copy each time it loads; the first one keeps the
    // player's choices, so the copy goes.
    gameObject().world().Destroy(gameObject());
  }
  IsSoundEnable = true;
  IsMusicEnable = true;
}

WordingSet Settings::currentWordingSet() { return WordingTable::setForLanguage(engine::Application::deviceLocale()); }

std::string Settings::getWording(std::int32_t index) {
  return std::string(WordingTable::at(currentWordingSet(), index));
}

std::string Settings::getWording(std::int32_t index, std::int64_t number) {
  std::string text = getWording(index);
  const auto at = text.find("{}");
  if (at == std::string::npos) return text + " " + std::to_string(number);
  return text.replace(at, 2, std::to_string(number));
}

}  // namespace quillon
