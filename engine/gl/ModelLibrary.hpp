/** @file The models the logic names in MeshRenderer::mesh, with their colours and surface patterns. */
#pragma once

#include <map>
#include <string>

#include "engine/Math.hpp"
#include "engine/gl/MeshBuilder.hpp"

namespace quillon::engine {

/** Surface patterns the scene shader draws procedurally (no texture files needed). */
enum class SurfacePattern { Plain = 0, FloorTiles = 1, Crate = 2, Bricks = 3, TargetRing = 4, ContactShadow = 5, Particle = 6, Palette = 7 };

struct Model {
  MeshData mesh;
  Color color;
  SurfacePattern pattern = SurfacePattern::Plain;
};

/**
 * Board models are sized in cells: one cell is 2 world units, and a board piece's object stands
 * at its cell's centre with the floor 1 unit below it (the height the figure's probes run at).
 * - "wall": a full 2 x 2 x 2 block of bricks.
 * - "box": a crate, a little smaller than its cell, standing on the floor.
 * - "target": a ring lying just above the floor, below where a box's bottom sits.
 * - "floor": a 1 x 1 square at the object's height; its scale sets the size.
 * - "cube", "sphere", "cylinder", "quad": plain unit shapes for everything else.
 * "figure" is not here: it is posed part by part (FigurePose).
 */
class ModelLibrary {
 public:
  static const ModelLibrary& instance();
  /** The model of that name, or nullptr when there is none (the renderer then draws a cube). */
  [[nodiscard]] const Model* find(const std::string& name) const;
  [[nodiscard]] const std::map<std::string, Model>& all() const { return models_; }

  /** Half the edge of a crate, in world units. */
  static constexpr float kCrateHalf = 0.82f;
  /** Height of the ring above the floor's plane. */
  static constexpr float kTargetLift = 0.02f;

 private:
  ModelLibrary();
  std::map<std::string, Model> models_;
};

}  // namespace quillon::engine
