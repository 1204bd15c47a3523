/** @file Canvas layout of UI rectangles and the canvas scale. */
#include "engine/ui/RectTransform.hpp"

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/ui/Canvas.hpp"

namespace quillon::engine {

// Works out UI rectangles from the parents down, and the scale between canvas units and screen
// pixels. rect() recurses up to the root canvas, whose size is the screen divided by
// scaleFactor(), and screenRect() multiplies by the same factor to return to pixels. Results are
// computed afresh on each call, so a changed anchor or window size shows at once.
Rect RectTransform::rect() const {
  Rect parent;
  const Transform* p = transform().parent();
  if (p) {
    if (auto* prt = p->gameObject().GetComponent<RectTransform>())
      parent = prt->rect();
    else if (auto* canvas = p->gameObject().GetComponent<Canvas>())
      parent = canvas->rect();
  } else if (auto* canvas = gameObject().GetComponent<Canvas>()) {
    return canvas->rect();
  }
  Vec2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  Vec2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  // With a parent 1920 wide, anchors and pivot at 0.5, an offset of 100 and a width of 200, the
  // pivot lands at 1060 and the left edge at 960.
  Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
  const Transform* root = &transform();
  while (root->parent()) root = root->parent();
  const Rect r = rect();
  const auto* canvas = root->gameObject().GetComponent<Canvas>();
  if (!canvas) return r;
  const float s = canvas->scaleFactor();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

float Canvas::scaleFactor() const {
  float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  if (w <= 0 || h <= 0) return 1;
  float lw = std::log2(w / referenceSize.x), lh = std::log2(h / referenceSize.y);
  // A 3840 x 1080 screen gives logs of 1 and 0, so the scale is 2 to the 0.5, about 1.41.
  return std::exp2((lw + lh) * 0.5f);
}

Rect Canvas::rect() const {
  float s = scaleFactor();
  return {0, 0, static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
}

}  // namespace quillon::engine
