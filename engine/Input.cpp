/** @file Frame edges of keys, buttons and touches. */
#include "engine/Input.hpp"

#include <algorithm>

namespace quillon::engine {

// Turns reports from the back end into per-frame input held in one shared state. `beginFrame` must
// run before a frame's reports, because it clears the edges that the press and release methods
// set.
void Input::beginFrame() {
  auto& st = s();
  st.down.fill(false);
  st.up.fill(false);
  st.mouseDown.fill(false);
  st.mouseUp.fill(false);
  st.wheel = {};
  std::erase_if(st.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // A finger that sends no new report this frame must not still look new or moving.
  for (auto& t : st.touches)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}

bool Input::quiet() {
  const auto& st = s();
  auto none = [](const auto& flags) { return std::none_of(flags.begin(), flags.end(), [](bool b) { return b; }); };
  return st.touches.empty() && st.wheel.x == 0 && st.wheel.y == 0 && none(st.down) && none(st.held) && none(st.up) &&
         none(st.mouseDown) && none(st.mouseHeld) && none(st.mouseUp);
}

void Input::pressKey(Key k) {
  auto& st = s();
  // Repeated presses of a held key give no second edge. A press and release within one frame leave
  // both edges set and `held` false.
  if (!st.held[idx(k)]) st.down[idx(k)] = true;
  st.held[idx(k)] = true;
}

void Input::releaseKey(Key k) {
  auto& st = s();
  if (st.held[idx(k)]) st.up[idx(k)] = true;
  st.held[idx(k)] = false;
}

void Input::pressMouse(int b) {
  if (b < 0 || b >= 3) return;
  auto& st = s();
  auto i = static_cast<size_t>(b);
  if (!st.mouseHeld[i]) st.mouseDown[i] = true;
  st.mouseHeld[i] = true;
}

void Input::releaseMouse(int b) {
  if (b < 0 || b >= 3) return;
  auto& st = s();
  auto i = static_cast<size_t>(b);
  if (st.mouseHeld[i]) st.mouseUp[i] = true;
  st.mouseHeld[i] = false;
}

void Input::touch(int fingerId, TouchPhase phase, Vec2 pos) {
  auto& st = s();
  auto it = std::find_if(st.touches.begin(), st.touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == st.touches.end()) {
    st.touches.push_back({fingerId, phase, pos});
  } else {
    it->phase = phase;
    it->position = pos;
  }
}

void Input::resetAll() {
  // Only the screen size survives; captures, queued files and held keys return to their defaults.
  int w = s().width, h = s().height;
  s() = State{};
  s().width = w;
  s().height = h;
}

}  // namespace quillon::engine
