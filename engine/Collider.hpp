/** @file Box-shaped colliders for line probes, point queries and trigger volumes. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * An axis-aligned box around the object's position (`center` and `size` in local units,
 * scaled by the object's scale; rotation is ignored, which suits grid pieces and UI tiles).
 * A trigger reports overlaps with bodies instead of blocking probes. `is2D` colliders answer
 * the 2D point and ray queries (x and y only).
 */
class Collider : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
  bool isTrigger = false;
  bool is2D = false;

  struct Bounds {
    Vec3 min, max;
  };
  [[nodiscard]] Bounds worldBounds() const;
};

/** Marks an object as a moving body: trigger volumes report their overlaps with it. */
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
};

}  // namespace quillon::engine
