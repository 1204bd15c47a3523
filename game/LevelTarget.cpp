/** @file Counting boxes on targets from the target volumes' overlap reports. */
#include "game/LevelTarget.hpp"

#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "game/LevelControl.hpp"

namespace quillon {

// Entering and leaving must apply the same tag test and the same step of one, or Completed drifts
// from the real overlaps. The highlight is set even when no LevelControl exists.
void LevelTarget::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag != "box") return;
  if (LevelControl* control = LevelControl::control.get()) control->Completed += 1;
  highlight(other.gameObject(), true);
}

void LevelTarget::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().tag != "box") return;
  if (LevelControl* control = LevelControl::control.get()) control->Completed -= 1;
  highlight(other.gameObject(), false);
}

void LevelTarget::highlight(engine::GameObject& box, bool on) {
  auto* r = box.GetComponent<engine::MeshRenderer>();
  if (!r) return;
  r->highlight = on ? 1.0f : 0.0f;
  // Switching off leaves the last colour in place at strength 0, and a target without a renderer
  // lights the box in its existing highlight colour.
  if (const auto* own = gameObject().GetComponent<engine::MeshRenderer>(); own && on) r->highlightColor = own->color;
}

}  // namespace quillon
