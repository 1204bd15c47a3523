/** @file A swipe reader that only shows the direction of the last swipe in two labels. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon {

/**
 * Watches the first touch. When it ends, a vertical travel longer than `minSwipeDistY`
 * writes "Up" or "Down" into `Log1` and a horizontal travel longer than `minSwipeDistX`
 * writes "Right" or "Left" into `Log2`, so a diagonal swipe can write both. It never moves
 * the figure: the pad and the keys do that.
 */
class swipDetect : public engine::Component {
 public:
  /// Least vertical and horizontal travel of a swipe, in screen pixels; set by the scene.
  float minSwipeDistY = 0;
  float minSwipeDistX = 0;
  /// Screen position where the current touch began.
  engine::Vec2 startPos{};
  engine::Ref<engine::Text> Log1;
  engine::Ref<engine::Text> Log2;

  void Update() override;
};

}  // namespace quillon
