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
  /**
   * The picture's placement on the model, as a material's: a texture coordinate (u, v) reads
   * the picture at textureOffset + (u, v) * textureScale. The defaults show the whole picture;
   * a sliding tile shows its own cell with offset (i / columns, j / rows) and scale
   * (1 / columns, 1 / rows). v runs up the picture (0 at its bottom row).
   */
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  /**
   * The material's shader by name. Empty: the renderer's lit shader. A name beginning with
   * "Unlit" (such as "Unlit/Texture") shows the colour and picture as they are, without light
   * or fog, as a sliding puzzle's tiles want their picture.
   */
  std::string shader;
  [[nodiscard]] bool unlit() const { return shader.rfind("Unlit", 0) == 0; }
};

}  // namespace quillon::engine
