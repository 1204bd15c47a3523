/** @file Counting boxes on targets from the target volumes' overlap reports. */
#include "game/LevelTarget.hpp"

#include "engine/GameObject.hpp"
#include "game/LevelControl.hpp"

namespace quillon {

void LevelTarget::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag != "box") return;
  if (LevelControl* control = LevelControl::control.get()) control->Completed += 1;
}

void LevelTarget::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().tag != "box") return;
  if (LevelControl* control = LevelControl::control.get()) control->Completed -= 1;
}

}  // namespace quillon
