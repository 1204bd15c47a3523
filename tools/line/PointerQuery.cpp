/** @file PointerQuery.cpp Screen points to grid cells: camera conversion and the 2D ray cast the line tools use. */
#include "tools/line/PointerQuery.hpp"

#include <algorithm>
#include <limits>

#include "engine/Camera.hpp"
#include "engine/Collider.hpp"
#include "engine/GameObject.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/World.hpp"
#include "tools/line/LineGrid.hpp"

namespace quillon::line {

namespace {

/// Entry distance of the ray into the box, nothing when it misses (slab method).
std::optional<float> rayBox(engine::Vec2 o, engine::Vec2 d, engine::Vec2 lo, engine::Vec2 hi) {
  // Starting at 0 rather than minus infinity gives distance 0 when the origin is inside the box,
  // and makes a box wholly behind the origin a miss, since its tmax is negative.
  float tmin = 0.0f;
  float tmax = std::numeric_limits<float>::infinity();
  const float os[2] = {o.x, o.y};
  const float ds[2] = {d.x, d.y};
  const float los[2] = {lo.x, lo.y};
  const float his[2] = {hi.x, hi.y};
  for (int a = 0; a < 2; ++a) {
    // A ray parallel to this axis never crosses the slab's sides, so it hits only if it starts
    // between them; dividing here could give 0 / 0.
    if (ds[a] == 0.0f) {
      if (os[a] < los[a] || os[a] > his[a]) return std::nullopt;
      continue;
    }
    float t1 = (los[a] - os[a]) / ds[a];
    float t2 = (his[a] - os[a]) / ds[a];
    // A negative direction meets the high side first. From y = 5 going down by 1 to a box spanning
    // -1 to 1, the distances are 6 and 4, swapped to enter at 4.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

}  // namespace

engine::Vec3 PointerQuery::screenToWorld(const engine::Camera& camera, engine::Vec2 screen) {
  // Only the ray's origin is used: with the camera looking along z, x and y stay the same at every
  // depth.
  const engine::Ray ray = engine::ScreenQuery::ScreenPointToRay(camera, screen);
  return {ray.origin.x, ray.origin.y, 0.0f};
}

engine::Vec2 PointerQuery::worldToScreen(const engine::Camera& camera, engine::Vec3 world) {
  return engine::ScreenQuery::WorldToScreenPoint(camera, world);
}

engine::Collider* PointerQuery::raycast2D(engine::Vec2 origin, engine::Vec2 direction) {
  if (!engine::World::hasCurrent()) return nullptr;
  engine::Collider* best = nullptr;
  float bestT = std::numeric_limits<float>::infinity();
  engine::World::current().forEachObject([&](engine::GameObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
      auto* c = dynamic_cast<engine::Collider*>(comp.get());
      if (!c || !c->enabled || !c->is2D || c->isTrigger) continue;
      const auto b = c->worldBounds();
      const auto t = rayBox(origin, direction, {b.min.x, b.min.y}, {b.max.x, b.max.y});
      // Later objects are drawn on top, so on a tie the later one is hit.
      if (t && *t <= bestT) {
        bestT = *t;
        best = c;
      }
    }
  });
  return best;
}

std::optional<CellHit> PointerQuery::cellUnder(engine::Vec2 screen, engine::Vec2 direction) {
  if (!engine::World::hasCurrent()) return std::nullopt;
  engine::Camera* camera = engine::ScreenQuery::MainCamera();
  if (!camera) return std::nullopt;
  const engine::Vec3 p = screenToWorld(*camera, screen);
  engine::Collider* hit = raycast2D({p.x, p.y}, direction);
  if (!hit) return std::nullopt;
  // Only the nearest collider is considered: if its name holds no index the query ends, and
  // colliders behind it are not tried.
  const auto cell = LineGrid::cellOfObjectName(hit->gameObject().name);
  if (!cell) return std::nullopt;
  return CellHit{*cell, &hit->gameObject()};
}

}  // namespace quillon::line
