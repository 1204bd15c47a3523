/** @file Reading the direction of a swipe from the first touch's start and end. */
#include "game/swipDetect.hpp"

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/World.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/LevelMove.hpp"

namespace quillon {

// Judges a swipe from two moments of the first touch: its start, kept in members between frames,
// and its end, when the travel is measured. Other phases change nothing. The labels test each axis
// alone, while the step needs a single winning axis.
void swipDetect::Update() {
  if (engine::Input::touchCount() < 1) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      startPos = touch.position;
      beganOnControl_ = engine::EventSystem::hit(gameObject().world(), touch.position) != nullptr;
      break;
    case engine::TouchPhase::Ended: {
      const float dy = touch.position.y - startPos.y;
      if (std::fabs(dy) > minSwipeDistY && Log1) Log1->text = dy >= 0 ? "Up" : "Down";
      const float dx = touch.position.x - startPos.x;
      if (std::fabs(dx) > minSwipeDistX && Log2) Log2->text = dx >= 0 ? "Right" : "Left";
      if (!stepsFigure || beganOnControl_) break;
      // The longer travel, each measured against its own least distance, names the step.
      const float across = minSwipeDistX > 0 ? std::fabs(dx) / minSwipeDistX : std::fabs(dx);
      // With least distances of 50 across and 100 along, a travel of 60 by 90 gives 1.2 against
      // 0.9, so the step goes sideways; a tie does too. A least distance of 0 keeps the raw
      // travel, which avoids dividing by zero.
      const float along = minSwipeDistY > 0 ? std::fabs(dy) / minSwipeDistY : std::fabs(dy);
      if (std::fabs(dx) <= minSwipeDistX && std::fabs(dy) <= minSwipeDistY) break;
      if (LevelMove* figure = LevelMove::Instance.get())
        figure->RequestStep(across >= along ? (dx >= 0 ? rules::Direction::Right : rules::Direction::Left)
                                            : (dy >= 0 ? rules::Direction::Up : rules::Direction::Down));
      break;
    }
    default:
      break;
  }
}

}  // namespace quillon
