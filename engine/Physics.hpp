/** @file Scene queries over colliders: line probes, 2D point and ray queries, trigger overlaps. */
#pragma once

#include <optional>
#include <vector>

#include "engine/Collider.hpp"

namespace quillon::engine {

class World;
class GameObject;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  float distance = 0;
};

class Physics {
 public:
  /** First non-trigger collider met on the segment from `from` to `to`, or nothing. */
  [[nodiscard]] static std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to);
  /** First non-trigger collider met by the ray within `maxDistance`. */
  [[nodiscard]] static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance);
  /** The 2D collider under a world point (x, y), topmost (last created) first, or nullptr. */
  [[nodiscard]] static Collider* OverlapPoint2D(Vec2 point);
  /** Every 2D collider under the point. */
  [[nodiscard]] static std::vector<Collider*> OverlapPointAll2D(Vec2 point);

  /** Frame loop: reports trigger enter/exit between trigger colliders and bodies. */
  static void updateTriggers(World& world);
  static void reset();
};

}  // namespace quillon::engine
