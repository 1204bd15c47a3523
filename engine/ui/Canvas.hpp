/** @file The UI canvas: a landscape reference size scaled to the window. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace quillon::engine {

/**
 * The root of a UI tree. Its size in canvas units is the screen divided by `scaleFactor()`,
 * which scales the 1920 x 1080 reference to the screen, halfway (in log scale) between
 * matching the width and matching the height. A higher `sortOrder` draws on top.
 */
class Canvas : public Component {
 public:
  Vec2 referenceSize{1920, 1080};
  int sortOrder = 0;

  [[nodiscard]] float scaleFactor() const;
  /** The canvas rectangle in canvas units. */
  [[nodiscard]] Rect rect() const;
  /** Screen pixels (origin bottom left) to canvas units. */
  [[nodiscard]] Vec2 screenToCanvas(Vec2 screen) const { return screen * (1.0f / scaleFactor()); }
  [[nodiscard]] Vec2 canvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }
};

}  // namespace quillon::engine
