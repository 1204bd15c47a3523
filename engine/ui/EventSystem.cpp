/** @file UI hit testing and pointer dispatch. */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::engine {

namespace {
// Turns the primary pointer's state into presses, releases and clicks. dispatch() reads the first
// touch or the mouse, hit() finds the topmost object that takes hits, and control() climbs from
// there to the button or toggle it belongs to. The control found at the press is kept in one
// static PointerState until the release, which clicks only when the pointer is over that same
// control again. CancelClick() empties that state in between, so the later release has nothing to
// click.
struct PointerState {
  Ref<GameObject> pressed;
  bool down = false;
};
PointerState& ptr() {
  static PointerState s;
  return s;
}

// Depth first in sibling order: the order things are drawn, so later means on top.
void collect(GameObject& o, std::vector<GameObject*>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collect(c->gameObject(), out);
}

// A button that is not interactable still blocks what lies below it when its Image has
// raycastTarget set: control() finds it, and its Press() and Click() then do nothing.
bool takesHits(GameObject& o) {
  if (auto* b = o.GetComponent<Button>(); b && b->interactable) return true;
  if (auto* t = o.GetComponent<Toggle>(); t && t->interactable) return true;
  if (auto* i = o.GetComponent<Image>(); i && i->raycastTarget) return true;
  return false;
}

// The nearest ancestor (or self) that is a button or toggle.
GameObject* control(GameObject* o) {
  for (Transform* t = &o->transform(); t; t = t->parent()) {
    GameObject& g = t->gameObject();
    if (g.GetComponent<Button>() || g.GetComponent<Toggle>()) return &g;
  }
  return nullptr;
}
}  // namespace

GameObject* EventSystem::hit(World& world, Vec2 screen) {
  std::vector<Canvas*> canvases;
  // Only canvases without a parent are taken, since collect() walks each whole tree from its root.
  for (Canvas* c : world.FindComponents<Canvas>())
    if (c->gameObject().activeInHierarchy() && !c->transform().parent()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder > b->sortOrder; });
  for (Canvas* canvas : canvases) {
    std::vector<GameObject*> order;
    collect(canvas->gameObject(), order);
    Vec2 p = canvas->screenToCanvas(screen);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      GameObject* o = *it;
      // The canvas's own object never counts as hit, so a point on its empty area falls through to
      // the next canvas.
      if (o == &canvas->gameObject() || !takesHits(*o)) continue;
      auto* rt = o->GetComponent<RectTransform>();
      if (rt && rt->rect().contains(p)) return o;
    }
  }
  return nullptr;
}

std::string EventSystem::whyNotPressable(World& world, GameObject& target) {
  if (!target.activeInHierarchy() || target.destroyed()) return "it is hidden (it or a parent is not active)";
  auto* b = target.GetComponent<Button>();
  auto* t = target.GetComponent<Toggle>();
  if (!b && !t) return "it is not a button or a toggle";
  if (!(b ? b->interactable : t->interactable)) return "it is not interactable";
  auto* rt = target.GetComponent<RectTransform>();
  Transform* root = &target.transform();
  while (root->parent()) root = root->parent();
  auto* canvas = root->gameObject().GetComponent<Canvas>();
  if (!rt || !canvas) return "it is not on a canvas";
  GameObject* h = hit(world, rt->screenRect().center());
  if (!h) return "nothing that takes a press lies at its centre";
  // The object hit may be a child of the control, such as its picture, so the control above it is
  // compared and not the hit itself.
  if (control(h) != &target) return "'" + h->name + "' covers it";
  return {};
}

void EventSystem::dispatch(World& world) {
  auto& st = ptr();
  bool down = false, up = false;
  Vec2 pos;
  if (Input::touchCount() > 0) {
    const Touch& t = Input::GetTouch(0);
    pos = t.position;
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  } else {
    pos = Input::mousePosition();
    down = Input::GetMouseButtonDown(0);
    up = Input::GetMouseButtonUp(0);
  }
  if (down) {
    GameObject* h = hit(world, pos);
    // Any hit sets this, even a plain panel with no control.
    overUI_ = h != nullptr;
    GameObject* c = h ? control(h) : nullptr;
    st.pressed = c;
    if (c)
      if (auto* b = c->GetComponent<Button>()) b->Press();
  }
  if (up) {
    GameObject* pressed = st.pressed.get();
    // Cleared before the listeners run, so a CancelClick() made by one of them does not release
    // the button again.
    st.pressed.reset();
    if (pressed) {
      GameObject* h = hit(world, pos);
      bool over = h && control(h) == pressed;
      if (auto* b = pressed->GetComponent<Button>()) {
        // The release comes even when the pointer has left the button; only the click needs it to
        // be over.
        b->Release();
        if (over) b->Click();
      } else if (auto* t = pressed->GetComponent<Toggle>(); t && over) {
        t->Tap();
      }
    }
    overUI_ = false;
  }
}

// overUI_ is left as it is, so the drag still counts as begun over the UI until the pointer goes
// up.
void EventSystem::CancelClick() {
  auto& st = ptr();
  if (GameObject* pressed = st.pressed.get())
    if (auto* b = pressed->GetComponent<Button>()) b->Release();
  st.pressed.reset();
}

void EventSystem::reset() {
  ptr() = PointerState{};
  overUI_ = false;
}

}  // namespace quillon::engine
