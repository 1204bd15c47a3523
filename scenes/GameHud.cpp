/** @file The in-level display of the scene "Game": the diamond counter and the solved mark. */
#include "scenes/GameHud.hpp"

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/LevelControl.hpp"

namespace quillon::scenes {

using engine::Color;
using engine::GameObject;

void buildLevelHud(engine::World& world, LevelControl& control, engine::Transform& canvas) {
  GameObject& coins = world.Create("CoinText", &canvas);
  coins.AddComponent<engine::RectTransform>().place({1, 1}, {-120, -60}, {200, 80});
  auto& coinLabel = coins.AddComponent<engine::Text>();
  coinLabel.fontSize = 44;
  control.CoinText = &coinLabel;

  GameObject& solved = world.Create("LevelCompletedCheck", &canvas);
  solved.AddComponent<engine::RectTransform>().place({0.5f, 1}, {160, -60}, {60, 60});
  solved.AddComponent<engine::Image>().color = Color::rgb(250, 210, 60);
  solved.SetActive(false);
  control.LevelCompletedCheck = &solved;
}

}  // namespace quillon::scenes
