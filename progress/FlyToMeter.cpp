/** @file The glide towards the meter. */
#include "progress/FlyToMeter.hpp"

#include <algorithm>

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace quillon {

// Moves the object part of the way to the meter's current position on each call, so a meter that
// moves is still followed.
void FlyToMeter::Update() {
  engine::GameObject* target = meter.get();
  if (!target) return;
  // A 0.02 s frame gives 0.03; 2/3 s or longer gives 1, the whole gap.
  const float f = std::clamp(1.5f * engine::Time::deltaTime(), 0.0f, 1.0f);
  const engine::Vec3 from = transform().position();
  const engine::Vec3 to = target->transform().position();
  transform().setPosition({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, from.z + (to.z - from.z) * f});
}

}  // namespace quillon
