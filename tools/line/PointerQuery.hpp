/** @file PointerQuery.hpp Screen points to grid cells: camera conversion and the 2D ray cast the line tools use. */
#pragma once

#include <optional>
#include <string>

#include "engine/Math.hpp"

namespace quillon::engine {
class Camera;
class Collider;
class GameObject;
}  // namespace quillon::engine

namespace quillon::line {

/// The cell under a pointer: the index parsed from the hit object's name, and that object.
struct CellHit {
  int cell = 0;
  engine::GameObject* object = nullptr;
};

/// Pointer queries for the 2D grids of the line tools, seen through an orthographic camera
/// looking along z. The engine's point query has no direction; the touch input of the
/// tools casts a ray downwards, which this adds.
class PointerQuery {
 public:
  /// A screen point (pixels, origin bottom left) at depth 0 in world units (x and y).
  [[nodiscard]] static engine::Vec3 screenToWorld(const engine::Camera& camera, engine::Vec2 screen);
  /// The screen point of a world point (the inverse, for scripts that aim at a cell).
  [[nodiscard]] static engine::Vec2 worldToScreen(const engine::Camera& camera, engine::Vec3 world);
  /// First active, enabled, non-trigger 2D collider met by the ray from `origin` along
  /// `direction`, with no length limit; a collider holding the origin is met at distance 0,
  /// and among equally near ones the last created (drawn on top) wins. A zero direction
  /// is a pure point query.
  [[nodiscard]] static engine::Collider* raycast2D(engine::Vec2 origin, engine::Vec2 direction);
  /// The cell under a screen point, seen by the main camera: cast, then read the index from the hit object's name
  /// (one letter and the decimal index). Nothing when no collider is hit or the name holds no index.
  [[nodiscard]] static std::optional<CellHit> cellUnder(engine::Vec2 screen, engine::Vec2 direction);
};

}  // namespace quillon::line
