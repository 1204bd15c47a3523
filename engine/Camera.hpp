/** @file Camera state (perspective or orthographic) and the directional light. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::engine {

/** The camera looks along its transform's forward (+z rotated by its Euler angles). */
class Camera : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5;  ///< half the view's height in world units
  float fieldOfView = 60;      ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background = Color::rgb(40, 44, 52);
  /** Renders into an offscreen picture (thumbnail capture) instead of the window. */
  bool offscreen = false;

  /** View matrix (world to camera, camera looking down -z as OpenGL expects). */
  [[nodiscard]] Mat4 viewMatrix() const;
  [[nodiscard]] Mat4 projectionMatrix(float aspect) const;
};

class Light : public Component {
 public:
  float intensity = 1;
  Color color{};
  /** Direction the light shines, from its transform. */
  [[nodiscard]] Vec3 direction() const;
};

}  // namespace quillon::engine
