/** @file The redraw fingerprint. */
#include "engine/gl/RedrawSignature.hpp"

#include <cstring>
#include <string>

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/World.hpp"
#include "engine/gl/FigurePose.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::engine {

namespace {
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  void f(float v) { bytes(&v, sizeof v); }
  void i(std::int64_t v) { bytes(&v, sizeof v); }
  void s(const std::string& v) {
    i(static_cast<std::int64_t>(v.size()));
    bytes(v.data(), v.size());
  }
  void c(Color v) {
    f(v.r);
    f(v.g);
    f(v.b);
    f(v.a);
  }
  void v2(Vec2 v) {
    f(v.x);
    f(v.y);
  }
};

void visit(GameObject& o, Fnv& h) {
  if (!o.activeSelf() || o.destroyed()) return;
  h.i(static_cast<std::int64_t>(o.id()));
  if (auto* r = o.GetComponent<MeshRenderer>(); r && r->visible && r->enabled) {
    for (float v : o.transform().localToWorld().m) h.f(v);
    h.s(r->mesh);
    h.c(r->color);
    h.s(r->picture);
    h.s(r->shader);
    h.v2(r->textureOffset);
    h.v2(r->textureScale);
    for (Vec2 uv : r->uv) h.v2(uv);
    h.i(static_cast<std::int64_t>(r->surface));
    h.f(r->highlight);
    h.c(r->highlightColor);
    h.f(r->contactShadow);
    h.i(r->batched);
    h.i(r->blended);
    h.i(static_cast<std::int64_t>(r->pose.state));
    // A still pose looks the same at any time, so only a moving one is redrawn as time passes;
    // a dance's time is left to the redraw policy, which draws it at a low rate.
    if (FigurePose::animates(r->pose.state) && r->pose.state != PoseState::Dance) h.f(r->pose.seconds);
  }
  if (auto* a = o.GetComponent<Animator>())
    for (const auto& [name, on] : a->flags()) {
      h.s(name);
      h.i(on);
    }
  // A system that starts emitting changes the picture on its next frame; once particles live,
  // the back end treats the scene as animating anyway.
  if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->enabled) {
    h.i(ps->isPlaying());
    h.i(ps->particleCount());
  }
  if (auto* cam = o.GetComponent<Camera>(); cam && cam->enabled) {
    for (float v : o.transform().localToWorld().m) h.f(v);
    h.i(cam->orthographic);
    h.f(cam->orthographicSize);
    h.f(cam->fieldOfView);
    h.f(cam->nearClip);
    h.f(cam->farClip);
    h.c(cam->background);
  }
  if (auto* l = o.GetComponent<Light>(); l && l->enabled) {
    for (float v : o.transform().localToWorld().m) h.f(v);
    h.f(l->intensity);
    h.c(l->color);
  }
  // A rectangle follows from its own layout and its parents' (visited before it, in order)
  // down to the canvas: hashing those is the same test as hashing every resolved rectangle,
  // without walking up the tree again for each object of a long list.
  if (auto* rt = o.GetComponent<RectTransform>()) {
    h.v2(rt->anchorMin);
    h.v2(rt->anchorMax);
    h.v2(rt->pivot);
    h.v2(rt->anchoredPosition);
    h.v2(rt->sizeDelta);
  }
  if (auto* c = o.GetComponent<Canvas>()) {
    const Rect r = c->rect();
    h.f(r.x);
    h.f(r.y);
    h.f(r.width);
    h.f(r.height);
    h.i(c->sortOrder);
  }
  if (auto* t = o.GetComponent<Text>(); t && t->enabled) {
    h.s(t->text);
    h.f(t->fontSize);
    h.c(t->color);
    h.i(static_cast<int>(t->align));
    h.i(t->bold);
  }
  if (auto* img = o.GetComponent<Image>(); img && img->enabled) {
    h.s(img->picture);
    h.c(img->color);
    h.f(img->fillAmount);
    h.f(img->cornerRadius);
    h.i(img->preserveAspect);
  }
  if (auto* b = o.GetComponent<Button>()) {
    h.i(b->pressed());
    h.i(b->interactable);
  }
  if (auto* t = o.GetComponent<Toggle>()) {
    h.i(t->isOn());
    h.i(t->interactable);
  }
  for (Transform* child : o.transform().children()) visit(child->gameObject(), h);
}
}  // namespace

std::uint64_t RedrawSignature::compute(World& world, int width, int height) {
  Fnv h;
  h.i(width);
  h.i(height);
  world.forEachObject([&](GameObject& o) {
    if (!o.transform().parent()) visit(o, h);
  });
  return h.h;
}

}  // namespace quillon::engine
