/** @file Collider queries and trigger bookkeeping. */
#include "engine/Physics.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace quillon::engine {

// Answers ray and point queries against axis-aligned world boxes and reports when trigger overlaps
// begin and end. Each query gathers the enabled colliders of active objects afresh and tests the
// boxes worldBounds derives from position and scale, so nothing is cached between queries. Trigger
// checks do keep state: the pairs found by one updateTriggers call are compared with those of the
// next, and reset forgets them.
Collider::Bounds Collider::worldBounds() const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  // The absolute scale keeps a mirrored object's box from turning inside out: size 2 at scale -3
  // gives half 3, not -3, so min stays below max.
  Vec3 half = Vec3::scale(size, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
  Vec3 c = t.position() + Vec3::scale(center, s);
  return {c - half, c + half};
}

namespace {
struct TriggerState {
  // Pairs (trigger, body) that overlapped at the last check, as weak references.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> overlapping;
};
TriggerState& trig() {
  static TriggerState s;
  return s;
}

bool overlaps(const Collider::Bounds& a, const Collider::Bounds& b) {
  // Touching faces do not count: neighbouring grid pieces must not trigger each other.
  constexpr float eps = 1e-4f;
  // Boxes spanning 0 to 1 and 1 to 2 on x fail here, since 1 < 1 - 0.0001 is false; an overlap
  // must exceed eps on all three axes.
  return a.min.x < b.max.x - eps && b.min.x < a.max.x - eps && a.min.y < b.max.y - eps &&
         b.min.y < a.max.y - eps && a.min.z < b.max.z - eps && b.min.z < a.max.z - eps;
}

// Slab test of a ray against a box; returns the entry distance.
std::optional<float> rayBox(Vec3 o, Vec3 d, const Collider::Bounds& b) {
  // Starting at 0 drops boxes wholly behind the origin and gives distance 0 when the ray starts
  // inside one.
  float tmin = 0, tmax = std::numeric_limits<float>::max();
  const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z};
  const float mn[3] = {b.min.x, b.min.y, b.min.z}, mx[3] = {b.max.x, b.max.y, b.max.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its planes, so it misses unless it starts between
    // them; this also avoids dividing by zero.
    if (std::fabs(da[i]) < 1e-12f) {
      if (oa[i] < mn[i] || oa[i] > mx[i]) return std::nullopt;
      continue;
    }
    float t1 = (mn[i] - oa[i]) / da[i], t2 = (mx[i] - oa[i]) / da[i];
    // A ray running towards negative values meets the max plane first: from 5 with direction -1, a
    // box from 2 to 3 gives 3 and 2, swapped to enter at 2 and leave at 3.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

std::vector<Collider*> liveColliders() {
  std::vector<Collider*> out;
  if (!World::hasCurrent()) return out;
  World::current().forEachObject([&](GameObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled) out.push_back(col);
  });
  return out;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  // With unit length, the slab distances are world units and can be compared with maxDistance.
  Vec3 d = direction.normalized();
  std::optional<RaycastHit> best;
  for (Collider* c : liveColliders()) {
    if (c->isTrigger || c->is2D) continue;
    auto t = rayBox(origin, d, c->worldBounds());
    if (!t || *t > maxDistance) continue;
    if (!best || *t < best->distance) best = RaycastHit{c, origin + d * *t, *t};
  }
  return best;
}

std::optional<RaycastHit> Physics::Linecast(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  float len = d.magnitude();
  // Coinciding end points give no direction to cast along, so nothing is hit.
  if (len <= 0) return std::nullopt;
  return Raycast(from, d, len);
}

std::vector<Collider*> Physics::OverlapPointAll2D(Vec2 p) {
  std::vector<Collider*> out;
  for (Collider* c : liveColliders()) {
    if (!c->is2D) continue;
    auto b = c->worldBounds();
    // Edges count as inside, so a point on the border shared by two colliders finds both.
    if (p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y) out.push_back(c);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

Collider* Physics::OverlapPoint2D(Vec2 p) {
  auto all = OverlapPointAll2D(p);
  return all.empty() ? nullptr : all.front();
}

void Physics::updateTriggers(World& world) {
  std::vector<Collider*> triggers, bodies;
  world.forEachObject([&](GameObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    bool body = o.GetComponent<Rigidbody>() != nullptr;
    for (const auto& c : o.components())
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled) {
        // A trigger is never listed as a body, even with a Rigidbody, so two triggers are not
        // paired with each other.
        if (col->isTrigger) triggers.push_back(col);
        else if (body) bodies.push_back(col);
      }
  });
  auto& st = trig();
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> now;
  for (Collider* t : triggers) {
    auto tb = t->worldBounds();
    for (Collider* b : bodies)
      if (&t->gameObject() != &b->gameObject() && overlaps(tb, b->worldBounds())) now.emplace_back(t, b);
  }
  auto contains = [](const auto& list, Collider* a, Collider* b) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.first.get() == a && p.second.get() == b; });
  };
  auto notify = [](Collider* self, Collider* other, bool enter) {
    GameObject& o = self->gameObject();
    // Indexing and rereading the size each round keeps the loop valid if a handler adds components
    // to this object.
    for (size_t k = 0; k < o.components().size(); ++k) {
      Component* c = o.components()[k].get();
      if (!c->enabled) continue;
      if (enter) c->OnTriggerEnter(*other);
      else c->OnTriggerExit(*other);
    }
  };
  // Ends first, then starts. A pair whose object was destroyed simply disappears, with no
  // exit call, as in real engines.
  for (auto& [t, b] : st.overlapping) {
    Collider* tc = t.get();
    Collider* bc = b.get();
    if (!tc || !bc || tc->gameObject().destroyed() || bc->gameObject().destroyed()) continue;
    // A collider that was disabled or whose object was deactivated is absent from the new list, so
    // its pairs end here with exit calls.
    if (!contains(now, tc, bc)) {
      notify(tc, bc, false);
      notify(bc, tc, false);
    }
  }
  for (auto& [t, b] : now)
    if (!contains(st.overlapping, t.get(), b.get())) {
      notify(t.get(), b.get(), true);
      notify(b.get(), t.get(), true);
    }
  // Replaced only after both passes, because the enter pass still needs the previous pairs to tell
  // new overlaps from continuing ones.
  st.overlapping = std::move(now);
}

// No exit calls are sent; pairs still overlapping at the next check are reported as entering
// again.
void Physics::reset() { trig().overlapping.clear(); }

}  // namespace quillon::engine
