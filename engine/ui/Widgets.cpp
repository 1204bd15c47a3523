/** @file Widget behaviour: buttons, toggles and their groups, scroll lists. */
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/World.hpp"
#include "engine/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace quillon::engine {

namespace {
// Listeners may replace the list they are called from (a handler re-binding its button).
template <class Fn, class... Args>
void callAll(const std::vector<Fn>& listeners, Args... args) {
  // Listeners added during the call first run at the next one.
  auto copy = listeners;
  for (auto& fn : copy)
    if (fn) fn(args...);
}
}  // namespace

void Button::Press() {
  if (!interactable) return;
  // Set before the listeners run, so pressed() is already true inside them.
  pressed_ = true;
  callAll(onPress);
}

// Calls the listeners only when a press is open, so a second release is silent. It does not ask
// for interactable: a button disabled while held still ends its press.
void Button::Release() {
  bool was = pressed_;
  pressed_ = false;
  if (was) callAll(onRelease);
}

void Button::Click() {
  if (!interactable) return;
  callAll(onClick);
}

void Button::Tap() {
  if (!interactable) return;
  Press();
  Release();
  Click();
}

// Brings the graphic in line with the starting state without calling any listener.
void Toggle::Awake() {
  if (auto* g = graphic.get()) g->SetActive(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (auto* g = graphic.get()) g->SetActive(on);
}

// The state is set before the group hears of it. The group then switches the others off through
// this same method, which does not notify the group again for false, so there is no endless loop.
// Their listeners hear false before this toggle's hear true.
void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  if (on)
    if (auto* g = group.get()) g->NotifyToggleOn(*this);
  callAll(onValueChanged, on);
}

void Toggle::Tap() {
  if (!interactable) return;
  // A tap cannot leave such a group with nothing on, though SetIsOn(false) from code still can.
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

// Membership is the toggle's own group reference, looked up across the world on each call, so
// there is no list to keep in step.
std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : gameObject().world().FindComponents<Toggle>())
    if (t->group.get() == this) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  for (Toggle* t : toggles())
    if (t != &on && t->isOn()) t->SetIsOn(false);
}

void ScrollRect::SetNormalizedPosition(float v) {
  normalized_ = std::clamp(v, 0.0f, 1.0f);
  apply();
}

// With content 1000 high in a view of 400 the range is 600. A drag up by 60 takes the position
// from 1 to 0.9, and apply() then sets the offset to 60, so the content follows the pointer
// exactly.
void ScrollRect::Scroll(Vec2 delta) {
  GameObject* c = content.get();
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!c || !view) return;
  auto* crt = c->GetComponent<RectTransform>();
  if (!crt) return;
  Rect vr = view->rect(), cr = crt->rect();
  float range = vertical ? cr.height - vr.height : cr.width - vr.width;
  // Content that fits the view does not scroll, which also keeps the division below from a zero
  // range.
  if (range <= 0) return;
  float d = vertical ? delta.y : -delta.x;
  SetNormalizedPosition(normalized_ - d / range);
}

void ScrollRect::Update() {
  scrollByWheel();
  bool down = false, held = false, up = false;
  Vec2 screen;
  if (Input::touchCount() > 0) {
    const Touch& t = Input::GetTouch(0);
    screen = t.position;
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    held = !down && !up;
  } else {
    screen = Input::mousePosition();
    down = Input::GetMouseButtonDown(0);
    up = Input::GetMouseButtonUp(0);
    held = Input::GetMouseButton(0) && !down;
  }
  if (!down && !held && !up) return;
  const Canvas* canvas = nullptr;
  for (const Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!canvas || !view) return;
  const Vec2 p = canvas->screenToCanvas(screen);
  if (down) {
    dragging_ = view->rect().contains(p);
    scrolled_ = false;
    travelled_ = 0;
    last_ = p;
    // The frame of the press only records the start; movement counts from the next one.
    return;
  }
  if (!dragging_) return;
  const Vec2 delta{p.x - last_.x, p.y - last_.y};
  last_ = p;
  // Adds up the path and not the distance from the start: 15 up and then 10 down makes 25, past
  // the default threshold of 24.
  travelled_ += std::abs(vertical ? delta.y : delta.x);
  if (!scrolled_ && travelled_ > dragThreshold) {
    scrolled_ = true;
    EventSystem::CancelClick();
  }
  // Only this frame's movement is applied, so the travel spent reaching the threshold is not made
  // up by a jump.
  if (scrolled_) Scroll(vertical ? Vec2{0, delta.y} : Vec2{delta.x, 0});
  if (up) dragging_ = false;
}

// One notch of turns.y = 1 passes -120 to Scroll(), which over a range of 600 raises the position
// by 0.2. The drag state is untouched, so the wheel cancels no click.
void ScrollRect::scrollByWheel() {
  const Vec2 turns = Input::mouseScrollDelta();
  if (turns.x == 0 && turns.y == 0) return;
  const Canvas* canvas = nullptr;
  for (const Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!canvas || !view || !view->rect().contains(canvas->screenToCanvas(Input::mousePosition()))) return;
  // Turning the wheel away from the user brings the start of the list back, as a drag downwards does.
  if (vertical)
    Scroll({0, -turns.y * wheelStep});
  else
    Scroll({turns.x * wheelStep, 0});
}

void ScrollRect::apply() {
  GameObject* c = content.get();
  auto* view = gameObject().GetComponent<RectTransform>();
  if (!c || !view) return;
  auto* crt = c->GetComponent<RectTransform>();
  if (!crt) return;
  Rect vr = view->rect(), cr = crt->rect();
  // Content is anchored at the view's top (vertical) or left (horizontal).
  if (vertical) {
    float range = std::max(0.0f, cr.height - vr.height);
    // Position 1 gives offset 0, the start of the list; position 0 gives the full range, its end.
    crt->anchoredPosition.y = (1 - normalized_) * range;
  } else {
    float range = std::max(0.0f, cr.width - vr.width);
    crt->anchoredPosition.x = -(1 - normalized_) * range;
  }
}

}  // namespace quillon::engine
