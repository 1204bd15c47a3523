/** @file Pose from the figure's animation flags. */
#include "game/FigureLook.hpp"

#include "engine/Animator.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"

namespace quillon {

// Reads the flags of an Animator and writes one pose to the MeshRenderer on the same object,
// ranking the flags so that walk and push set together give Push.
engine::PoseState FigureLook::stateFrom(bool walk, bool push, bool dance) {
  if (dance) return engine::PoseState::Dance;
  if (push) return engine::PoseState::Push;
  if (walk) return engine::PoseState::Walk;
  return engine::PoseState::Idle;
}

// Awake calls this too, so the pose is set before the first LateUpdate.
void FigureLook::LateUpdate() {
  auto* r = gameObject().GetComponent<engine::MeshRenderer>();
  if (!r) return;
  auto* anim = gameObject().GetComponent<engine::Animator>();
  // An Animator on this object wins; otherwise only the direct parent is tried, none further up.
  if (!anim && transform().parent()) anim = transform().parent()->gameObject().GetComponent<engine::Animator>();
  r->pose = anim ? engine::Pose{stateFrom(anim->GetBool("walk"), anim->GetBool("push"), anim->GetBool("dance")),
                                anim->stateTime}
                 : engine::Pose{engine::PoseState::Idle, 0};
}

}  // namespace quillon
