/** @file The frame every extras demo scene shares: a camera, a light, a UI canvas, labels and buttons. */
#pragma once

#include <functional>
#include <string>

#include "engine/Camera.hpp"
#include "engine/Math.hpp"
#include "engine/World.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::extras {

/**
 * Builds the common part of a demo scene. Buttons are named after what they do, so that the
 * tool's `click:NAME` token presses them; labels are named so that the snapshot lists them.
 */
class ExtrasStage {
 public:
  /** "Main Camera" at `eye` turned by `euler` degrees, "Directional Light", and "Canvas". */
  ExtrasStage(engine::World& world, engine::Vec3 eye, engine::Vec3 euler);

  [[nodiscard]] engine::Camera& camera() const { return *camera_; }
  engine::Text& label(const std::string& name, engine::Vec2 position, engine::Vec2 size, float fontSize,
                      const std::string& text = {});
  /** A button in the left-hand column, top down, in the order they are made. */
  engine::Button& button(const std::string& name, const std::string& caption, std::function<void()> onClick);

 private:
  engine::World& world_;
  engine::Transform* canvas_ = nullptr;
  engine::Camera* camera_ = nullptr;
  int buttons_ = 0;
};

}  // namespace quillon::extras
