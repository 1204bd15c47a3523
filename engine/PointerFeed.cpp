/** @file Mouse and finger events into Input, with same-frame releases held back a frame. */
#include "engine/PointerFeed.hpp"

#include <algorithm>

#include "engine/Input.hpp"

namespace quillon::engine {

void PointerFeed::beginFrame() {
  auto now = std::move(deferred_);
  deferred_.clear();
  mouseWentDown_ = false;
  fingersBegun_.clear();
  for (auto& fn : now) fn();
}

void PointerFeed::mouseMove(Vec2 p, bool leftHeld) {
  Input::setMouse(p);
  if (leftHeld && mouseTouching_) Input::touch(kMouseFinger, TouchPhase::Moved, p);
}

void PointerFeed::mouseDown(int button, Vec2 p) {
  if (button < 0 || button > 2) return;
  Input::setMouse(p);
  Input::pressMouse(button);
  if (button == 0) {
    Input::touch(kMouseFinger, TouchPhase::Began, p);
    mouseWentDown_ = true;
    mouseTouching_ = true;
  }
}

void PointerFeed::mouseUp(int button, Vec2 p) {
  if (button < 0 || button > 2) return;
  // A press that began elsewhere (outside the game's canvas) ends no touch of ours.
  const bool endsTouch = button == 0 && mouseTouching_;
  if (button == 0) mouseTouching_ = false;
  auto release = [button, p, endsTouch] {
    Input::setMouse(p);
    Input::releaseMouse(button);
    if (endsTouch) Input::touch(kMouseFinger, TouchPhase::Ended, p);
  };
  if (button == 0 && mouseWentDown_)
    deferred_.push_back(release);
  else
    release();
}

int PointerFeed::touchId(std::int64_t platformId) {
  auto it = fingers_.find(platformId);
  if (it == fingers_.end()) it = fingers_.emplace(platformId, nextFinger_++).first;
  return it->second;
}

void PointerFeed::fingerDown(std::int64_t platformId, Vec2 p) {
  Input::touch(touchId(platformId), TouchPhase::Began, p);
  fingersBegun_.push_back(platformId);
}

void PointerFeed::fingerMove(std::int64_t platformId, Vec2 p) {
  // A move of a finger we never saw go down (it began before the page had focus) starts it.
  if (!fingers_.count(platformId)) {
    fingerDown(platformId, p);
    return;
  }
  Input::touch(touchId(platformId), TouchPhase::Moved, p);
}

void PointerFeed::fingerUp(std::int64_t platformId, Vec2 p) {
  if (!fingers_.count(platformId)) return;
  const int id = touchId(platformId);
  auto end = [this, platformId, id, p] {
    Input::touch(id, TouchPhase::Ended, p);
    fingers_.erase(platformId);
  };
  if (std::find(fingersBegun_.begin(), fingersBegun_.end(), platformId) != fingersBegun_.end())
    deferred_.push_back(end);
  else
    end();
}

}  // namespace quillon::engine
