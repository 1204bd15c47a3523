/** @file What a scene object looks like: a named model, a colour, an optional picture and UVs. */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * The logic names a model ("cube", "wall", "box", "target", "figure", "floor", "quad",
 * "sphere"...) and the window back end draws it with the object's transform. Headless,
 * nothing is drawn but the state is there for tests and the driver.
 */
class MeshRenderer : public Component {
 public:
  std::string mesh = "cube";
  Color color{};
  std::string picture;  ///< optional texture, a picture resource name
  bool visible = true;
  /** Per-vertex texture coordinates when the logic maps them itself (else the model's own). */
  std::vector<Vec2> uv;
};

}  // namespace quillon::engine
