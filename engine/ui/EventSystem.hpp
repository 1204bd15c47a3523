/** @file Pointer events for the UI: press, release and click on the topmost button or toggle. */
#pragma once

#include <string>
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
  /**
   * Why a player could not press `control` (a Button or Toggle) now, or an empty text when a
   * press at its centre would reach it: it and its parents are active, it is interactable, and
   * the topmost raycast target at its centre is it or a part of it (no popup or overlay covers
   * it). Scripted clicks use this so that they do only what a player could do.
   */
  [[nodiscard]] static std::string whyNotPressable(World& world, GameObject& control);
  /** True while the primary pointer went down over a UI element (the logic then ignores it). */
  [[nodiscard]] static bool pointerOverUI() { return overUI_; }
  static void reset();
  /** The control pressed by the pointer is released now and gets no click (a drag took over). */
  static void CancelClick();

 private:
  static inline bool overUI_ = false;
};

}  // namespace quillon::engine
