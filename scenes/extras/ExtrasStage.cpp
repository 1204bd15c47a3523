/** @file The shared frame of the extras demo scenes. */
#include "scenes/extras/ExtrasStage.hpp"

#include "engine/GameObject.hpp"
#include "scenes/UiKit.hpp"

namespace quillon::extras {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Construction puts the camera, light and canvas into the world, after which label() and button()
// hang widgets on that canvas. Both anchor at the canvas's top-left corner, {0, 1}, so y offsets
// go negative to move down. The stage itself holds just references and a button count, so a scene
// builder can keep it as a local while the objects live on in the world.
ExtrasStage::ExtrasStage(engine::World& world, engine::Vec3 eye, engine::Vec3 euler) : world_(world) {
  GameObject& cam = world.Create("Main Camera");
  cam.transform().setPosition(eye);
  cam.transform().setEulerAngles(euler);
  camera_ = &cam.AddComponent<engine::Camera>();
  camera_->background = Color::rgb(16, 18, 28);
  GameObject& light = world.Create("Directional Light");
  light.transform().setEulerAngles({50, -30, 0});
  light.AddComponent<engine::Light>().intensity = 1.1f;
  canvas_ = &scenes::UiKit::canvas(world);
}

engine::Text& ExtrasStage::label(const std::string& name, Vec2 position, Vec2 size, float fontSize,
                                 const std::string& text) {
  return scenes::UiKit::label(world_, *canvas_, name, {0, 1}, position, size,
                              {.fontSize = fontSize, .align = engine::TextAlign::Left}, text);
}

engine::Button& ExtrasStage::button(const std::string& name, const std::string& caption,
                                    std::function<void()> onClick) {
  const Vec2 size{300, 64};
  // The first button is centred at x = 30 + 150 = 180, y = -170; the third at y = -170 - 2 * 76 =
  // -322.
  const Vec2 at{30 + size.x / 2, -170.0f - static_cast<float>(buttons_) * 76.0f};
  ++buttons_;
  engine::Button& b = scenes::UiKit::button(world_, *canvas_, name, {0, 1}, at, size, Color::rgb(60, 100, 160), 12);
  scenes::UiKit::caption(world_, b, {28}, caption);
  b.AddListener(std::move(onClick));
  return b;
}

}  // namespace quillon::extras
