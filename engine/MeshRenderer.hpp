/** @file What a scene object looks like: a named model, its material, highlight, pose and how it may be drawn. */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * A surface pattern the shader draws from the face's own coordinates (crates, bricks, rings)
 * or from the world position (floor tiles, one per 2-unit cell), so no texture files are
 * needed. `Model` keeps the pattern the named model comes with.
 */
enum class Surface { Model, Plain, FloorTiles, Crate, Bricks, TargetRing };

/** The states of a posed model (the figure); `None` draws the model as it is. */
enum class PoseState { None, Idle, Walk, Push, Dance };

/** Which pose a posed model takes and how long it has been in it (the limbs swing with time). */
struct Pose {
  PoseState state = PoseState::None;
  float seconds = 0;
  bool operator==(const Pose&) const = default;
};

/**
 * The logic names a model ("cube", "wall", "box", "target", "figure", "floor", "quad",
 * "sphere"...) and states how it is drawn: its material (surface, colour, picture, shader),
 * a highlight, a pose, a contact shadow, and whether it stands still. The renderer draws what
 * it is given and knows nothing of the game: whatever makes a piece special (a crate on its
 * target, the room's floor) is set here by the logic. Headless, nothing is drawn but the
 * state is there for tests and the driver.
 */
class MeshRenderer : public Component {
 public:
  std::string mesh = "cube";
  Surface surface = Surface::Model;
  /** The colour; left white, the model's own colour shows. */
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
  /**
   * 0..1: how far the piece lights up and takes `highlightColor` (a crate standing on its
   * target takes the target's colour and its frame glows, so a solved cell reads at a glance).
   */
  float highlight = 0;
  Color highlightColor{};
  /** The pose of a posed model; the figure's component sets it from its animation state. */
  Pose pose;
  /** Radius of the soft shadow on the floor under the piece, in its own units; 0 for none. */
  float contactShadow = 0;
  /**
   * The piece stands still for long stretches (walls, floor tiles, targets): pieces of one
   * model and colour are drawn together in one call, rebuilt only when one of them moves.
   */
  bool batched = false;
  /** A flat, see-through mark on the floor (a target ring): drawn after the solid pieces, blended. */
  bool blended = false;
};

}  // namespace quillon::engine
