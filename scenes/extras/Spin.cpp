/** @file The cube demo's steady turn. */
#include "scenes/extras/Spin.hpp"

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"

namespace quillon::extras {

void Spin::Update() {
  if (!spinning) return;
  engine::Vec3 e = transform().localEulerAngles() + degreesPerSecond * engine::Time::deltaTime();
  // Kept within a turn so that long runs do not lose precision.
  e = {std::fmod(e.x, 360.0f), std::fmod(e.y, 360.0f), std::fmod(e.z, 360.0f)};
  transform().setLocalEulerAngles(e);
}

}  // namespace quillon::extras
