/** @file Rectangles of the UI: anchors, pivot, anchored position and size, as UI toolkits lay them out. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::engine {

/** A rectangle in canvas units: origin at the canvas's bottom left, y up. */
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  [[nodiscard]] Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

/**
 * Lays a UI object out inside its parent's rectangle (or the canvas's): the anchors are
 * fractions of the parent; with both anchors equal, `sizeDelta` is the size and
 * `anchoredPosition` the pivot's offset from the anchor point.
 */
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  /** This rectangle in canvas units. */
  [[nodiscard]] Rect rect() const;
  /**
   * This rectangle in screen pixels (origin bottom left), scaled by the canvas at the root of
   * its tree; the canvas-unit rectangle unchanged when the tree has no canvas at its root.
   */
  [[nodiscard]] Rect screenRect() const;
  /** Convenience: anchors and pivot at one point, a size and an offset. */
  void place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }
  /** Convenience: stretch over the whole parent. */
  void stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
  }
};

}  // namespace quillon::engine
