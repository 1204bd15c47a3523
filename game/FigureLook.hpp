/** @file The figure's look: its pose follows the animation flags the moves set. */
#pragma once

#include "engine/Component.hpp"
#include "engine/MeshRenderer.hpp"

namespace quillon {

/**
 * Beside the figure's MeshRenderer. Each frame, after the moves have set the Animator's flags
 * ("walk", "push", "dance", on this object or its parent), the renderer's pose is set from
 * them: dance wins over push, push over walk; none of them is idle. The figure of a picture
 * without an Animator stands idle.
 */
class FigureLook : public engine::Component {
 public:
  [[nodiscard]] static engine::PoseState stateFrom(bool walk, bool push, bool dance);
  void Awake() override { LateUpdate(); }
  void LateUpdate() override;
  /** It copies the animator's flags and time, which move only in frames that run. */
  [[nodiscard]] bool atRest() const override { return true; }
};

}  // namespace quillon
