/** @file Reading the direction of a swipe from the first touch's start and end. */
#include "game/swipDetect.hpp"

#include <cmath>

#include "engine/Input.hpp"

namespace quillon {

void swipDetect::Update() {
  if (engine::Input::touchCount() < 1) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      startPos = touch.position;
      break;
    case engine::TouchPhase::Ended: {
      const float dy = touch.position.y - startPos.y;
      if (std::fabs(dy) > minSwipeDistY && Log1) Log1->text = dy >= 0 ? "Up" : "Down";
      const float dx = touch.position.x - startPos.x;
      if (std::fabs(dx) > minSwipeDistX && Log2) Log2->text = dx >= 0 ? "Right" : "Left";
      break;
    }
    default:
      break;
  }
}

}  // namespace quillon
