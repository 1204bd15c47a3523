/** @file Pointer events for the UI: press, release and click on the topmost button or toggle. */
#pragma once

#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

class World;
class GameObject;

/**
 * Each frame the primary pointer (the left mouse button, or the first touch) is hit-tested
 * against the UI, topmost first (higher canvas `sortOrder`, then later in the hierarchy). A
 * press goes to the Button (or Toggle) under it, a release to the one pressed, and a click
 * when the release happens over the same one. A hit on any Image with `raycastTarget`
 * blocks what lies below.
 */
class EventSystem {
 public:
  static void dispatch(World& world);
  /** The UI object hit at a screen point (topmost first), or nullptr. */
  [[nodiscard]] static GameObject* hit(World& world, Vec2 screen);
  /** True while the primary pointer went down over a UI element (the logic then ignores it). */
  [[nodiscard]] static bool pointerOverUI() { return overUI_; }
  static void reset();
  /** The control pressed by the pointer is released now and gets no click (a drag took over). */
  static void CancelClick();

 private:
  static inline bool overUI_ = false;
};

}  // namespace quillon::engine
