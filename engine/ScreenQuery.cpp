/** @file Screen rays and touched colliders. */
#include "engine/ScreenQuery.hpp"

#include <cmath>

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"

namespace quillon::engine {

namespace {

// The camera's screen axes in world space, read off the view matrix the renderer uses, so
// that a ray and a drawn point cannot disagree: its rows are screen right, screen up and
// the camera's back (OpenGL cameras look down their -z).
struct Basis {
  Vec3 eye, forward, right, up;
};

Basis basis(const Camera& c) {
  const Mat4 v = c.viewMatrix();
  const Vec3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)};
  const Vec3 up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
  const Vec3 back{v.at(2, 0), v.at(2, 1), v.at(2, 2)};
  return {c.transform().position(), -back, right, up};
}

float aspect() {
  float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  // A screen without height counts as square, which avoids dividing by zero.
  return h > 0 ? w / h : 1.0f;
}

// Maps pixels to -1..1 with 0 at the centre: on a screen 800 wide, x = 600 gives 0.5. An axis
// without size gives the centre.
Vec2 toNdc(Vec2 screen) {
  float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  return {w > 0 ? 2 * screen.x / w - 1 : 0, h > 0 ? 2 * screen.y / h - 1 : 0};
}

}  // namespace

Ray ScreenQuery::ScreenPointToRay(const Camera& camera, Vec2 screen) {
  const Basis b = basis(camera);
  const Vec2 ndc = toNdc(screen);
  // Orthographic rays are all parallel, so the pixel shifts the origin instead of the direction.
  // `orthographicSize` is half the visible height: at size 5 the top edge lies 5 units above the
  // eye.
  if (camera.orthographic) {
    float h = camera.orthographicSize, w = h * aspect();
    return {b.eye + b.right * (ndc.x * w) + b.up * (ndc.y * h), b.forward};
  }
  // `fieldOfView` is the full vertical angle in degrees. At 90 the tangent is 1, so the top edge's
  // ray rises one unit for each unit forward; the aspect widens only the horizontal part.
  float t = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  Vec3 d = b.forward + b.right * (ndc.x * t * aspect()) + b.up * (ndc.y * t);
  return {b.eye, d.normalized()};
}

Vec2 ScreenQuery::WorldToScreenPoint(const Camera& camera, Vec3 world) {
  const Basis b = basis(camera);
  Vec3 rel = world - b.eye;
  float x = Vec3::dot(rel, b.right), y = Vec3::dot(rel, b.up), z = Vec3::dot(rel, b.forward);
  Vec2 ndc;
  if (camera.orthographic) {
    float h = camera.orthographicSize, w = h * aspect();
    ndc = {x / w, y / h};
  } else {
    float t = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    // Points at or behind the eye are held just in front of it; dividing by zero or a negative
    // depth would give no position or a mirrored one.
    if (z <= 1e-6f) z = 1e-6f;
    ndc = {x / (z * t * aspect()), y / (z * t)};
  }
  float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  // Reverses toNdc: 0.5 on a screen 800 wide comes back as 600.
  return {(ndc.x + 1) * 0.5f * w, (ndc.y + 1) * 0.5f * h};
}

// The active object named "Main Camera" wins if its camera is enabled; otherwise the first active
// camera in the world's order serves.
Camera* ScreenQuery::MainCamera() {
  if (!World::hasCurrent()) return nullptr;
  World& world = World::current();
  if (GameObject* o = world.Find("Main Camera"); o && o->activeInHierarchy())
    if (auto* c = o->GetComponent<Camera>(); c && c->enabled) return c;
  for (Camera* c : world.FindComponents<Camera>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

Collider* ScreenQuery::ColliderAt(Vec2 screen) {
  Camera* cam = MainCamera();
  if (!cam) return nullptr;
  Ray r = ScreenPointToRay(*cam, screen);
  // The ray stops at the far plane, so colliders beyond the drawn range are not hit.
  float reach = cam->farClip > 0 ? cam->farClip : 1000.0f;
  auto hit = Physics::Raycast(r.origin, r.direction, reach);
  return hit ? hit->collider : nullptr;
}

std::vector<Vec2> ScreenQuery::PressesThisFrame() {
  std::vector<Vec2> out;
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) out.push_back(t.position);
  // PointerFeed reports a left press as a touch as well, so the mouse is asked only when no touch
  // began; otherwise one click would count twice.
  if (out.empty() && Input::GetMouseButtonDown(0)) out.push_back(Input::mousePosition());
  return out;
}

}  // namespace quillon::engine
