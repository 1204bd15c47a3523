/** @file The shared frame of the extras demo scenes. */
#include "scenes/extras/ExtrasStage.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace quillon::extras {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

ExtrasStage::ExtrasStage(engine::World& world, engine::Vec3 eye, engine::Vec3 euler) : world_(world) {
  GameObject& cam = world.Create("Main Camera");
  cam.transform().setPosition(eye);
  cam.transform().setEulerAngles(euler);
  camera_ = &cam.AddComponent<engine::Camera>();
  camera_->background = Color::rgb(16, 18, 28);
  GameObject& light = world.Create("Directional Light");
  light.transform().setEulerAngles({50, -30, 0});
  light.AddComponent<engine::Light>().intensity = 1.1f;
  GameObject& canvas = world.Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>().stretch();
  canvas_ = &canvas.transform();
}

engine::Text& ExtrasStage::label(const std::string& name, Vec2 position, Vec2 size, float fontSize,
                                 const std::string& text) {
  GameObject& o = world_.Create(name, canvas_);
  o.AddComponent<engine::RectTransform>().place({0, 1}, position, size);
  auto& t = o.AddComponent<engine::Text>();
  t.fontSize = fontSize;
  t.text = text;
  t.align = engine::TextAlign::Left;
  return t;
}

engine::Button& ExtrasStage::button(const std::string& name, const std::string& caption,
                                    std::function<void()> onClick) {
  GameObject& o = world_.Create(name, canvas_);
  const Vec2 size{300, 64};
  o.AddComponent<engine::RectTransform>().place(
      {0, 1}, {30 + size.x / 2, -170.0f - static_cast<float>(buttons_) * 76.0f}, size);
  ++buttons_;
  auto& back = o.AddComponent<engine::Image>();
  back.color = Color::rgb(60, 100, 160);
  back.cornerRadius = 12;
  GameObject& c = world_.Create(name + "Caption", &o.transform());
  c.AddComponent<engine::RectTransform>().stretch();
  auto& t = c.AddComponent<engine::Text>();
  t.text = caption;
  t.fontSize = 28;
  auto& b = o.AddComponent<engine::Button>();
  b.AddListener(std::move(onClick));
  return b;
}

}  // namespace quillon::extras
