/** @file From screen pixels into the 3D scene: the camera's ray through a point and the collider a touch lands on. */
#pragma once

#include <optional>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

class Camera;
class Collider;

struct Ray {
  Vec3 origin{};
  Vec3 direction{};  ///< unit length
};

/**
 * Touches and clicks on 3D objects (the sliding tiles): a screen point, in pixels with the
 * origin at the bottom left, becomes a ray from the camera, and the first solid 3D collider
 * it meets is the one touched. The screen is Input's screen size.
 */
class ScreenQuery {
 public:
  /** The ray through a screen point for this camera (perspective or orthographic). */
  [[nodiscard]] static Ray ScreenPointToRay(const Camera& camera, Vec2 screen);
  /** Where a world point lands on the screen, in pixels (the inverse of ScreenPointToRay). */
  [[nodiscard]] static Vec2 WorldToScreenPoint(const Camera& camera, Vec3 world);
  /**
   * The camera the scene is seen through: the active one on the object "Main Camera", else the
   * first active camera, else nullptr.
   */
  [[nodiscard]] static Camera* MainCamera();
  /** The first solid, non-2D collider under the screen point seen by the main camera, or nullptr. */
  [[nodiscard]] static Collider* ColliderAt(Vec2 screen);
  /**
   * Screen points pressed in this frame: every touch that began, or, when no touch began, the
   * left mouse button going down (a back end that turns mouse presses into touches must not
   * give one press twice).
   */
  [[nodiscard]] static std::vector<Vec2> PressesThisFrame();
};

}  // namespace quillon::engine
