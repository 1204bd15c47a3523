/** @file The player figure, posed part by part from its animator flags ("walk", "push", "dance"). */
#pragma once

#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/MeshRenderer.hpp"

namespace quillon::engine {

/** One rigid part of the figure: a unit model ("sphere", "cylinder", "cube") placed in the figure's space. */
struct FigurePart {
  std::string name;  ///< "head", "leftArm"... for tests and debugging
  std::string mesh;
  Mat4 local;
  Color color;
};

/**
 * The figure stands on the floor 1 unit below its pivot and faces +z (facing angle 0). Its
 * limbs swing with a sine of the state's time: a walk swings arms and legs against each other,
 * a push leans in with both arms reaching forward, a dance bounces with the arms waving over
 * the head. Idle holds still, so a board at rest needs no redraw.
 */
class FigurePose {
 public:
  [[nodiscard]] static std::vector<FigurePart> pose(PoseState state, float seconds);
  [[nodiscard]] static bool animates(PoseState state) { return state != PoseState::Idle && state != PoseState::None; }
};

}  // namespace quillon::engine
