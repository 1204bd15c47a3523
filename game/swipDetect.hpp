/** @file A swipe reader: shows the direction of the last swipe in two labels and, in the level scene, steps the figure.
 */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon {

/**
 * Watches the first touch. When it ends, a vertical travel longer than `minSwipeDistY`
 * writes "Up" or "Down" into `Log1` and a horizontal travel longer than `minSwipeDistX`
 * writes "Right" or "Left" into `Log2`, so a diagonal swipe can write both.
 *
 * With `stepsFigure` set (the level scene sets it), a swipe also asks the figure for one step
 * along its longer travel, as one press of that arrow: a phone has no keys, and a thumb
 * swiping over the board is how a phone player steers. The figure takes it under the same
 * locks as a press, and a swipe during a glide is played when the glide ends. A touch that
 * began on the display's controls (a pad button, a panel) belongs to them: it is no step.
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
  bool stepsFigure = false;

  void Update() override;

 private:
  bool beganOnControl_ = false;
};

}  // namespace quillon
