/** @file The board of one level in the world: its piece templates, the pieces built from its map rows, their removal
 * and where the camera stands over it. The level scene and the thumbnail tool both build through it. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/World.hpp"
#include "game/LevelMove.hpp"
#include "game/core/LevelText.hpp"

namespace quillon {

/**
 * Builds the walls, boxes, targets and room tiles of a map and knows the camera's place over
 * them. It keeps nothing between calls: the caller owns the level record, the counters and
 * the bounds, so a board can be built again (a restart) from the rows already read.
 *
 * Pieces are named "Level<n>" + "_WallObject", "_BoxObject", "_TargetObject" or "_RoomTile" +
 * their running number from 0, so the pieces of one level can be found and removed by name.
 */
class BoardBuilder {
 public:
  /// The templates the pieces are made from; an empty room tile template builds no tiles.
  struct Templates {
    const engine::Prefab& wall;
    const engine::Prefab& box;
    const engine::Prefab& target;
    const engine::Prefab& roomTile;
  };

  /// Where a board stands in the world.
  struct Place {
    int level = 0;            ///< names the pieces
    int startX = 0;           ///< world x of column 0 before the offset
    int startZ = 0;           ///< world z of row 0 before the offset
    engine::Vec3 offset{};    ///< the board offset
    engine::Vec3 rotation{};  ///< the pieces' rotation
    /// World position of a map cell, offset included (a cell is 2 units; rows run to -z).
    [[nodiscard]] engine::Vec3 cell(int row, int column) const noexcept;
  };

  /// Bounds of the wall cells before the board offset. They always take in 0, as the view of
  /// every board has been centred on bounds that start there.
  struct Bounds {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    [[nodiscard]] float centreX() const noexcept { return (minX + maxX) * 0.5f; }
    [[nodiscard]] float centreZ() const noexcept { return (minZ + maxZ) * 0.5f; }
  };

  /// What one build made.
  struct Built {
    std::vector<LevelMove::BoxPiece> boxes;  ///< every box with its cell, row-major
    std::int32_t walls = 0, boxCount = 0, targets = 0;
    Bounds bounds;
  };

  /// The level scene's templates. Walls and boxes are solid 2-unit blocks; a box is also a
  /// moving body, so the target volumes report it. A target's trigger volume is small (less
  /// than a quarter of a cell), so a box counts as standing on it only once it is more than
  /// halfway in, and the target then lights the box up in its own colour.
  [[nodiscard]] static engine::Prefab wallTemplate();
  [[nodiscard]] static engine::Prefab boxTemplate();
  [[nodiscard]] static engine::Prefab targetTemplate();
  /// A lighter floor tile on one cell of the room inside the walls.
  [[nodiscard]] static engine::Prefab roomTileTemplate();

  /// Creates every piece of `rows`: a wall for '#', a box for '$', a target for '.' and '+',
  /// a target and a box for '*', and a room tile just over the ground on every cell inside
  /// the walls.
  [[nodiscard]] static Built build(engine::World& world, const Templates& templates,
                                   const std::vector<std::string>& rows, const Place& place);

  /// Reads level `level` out of its pack's text (none: an empty level), puts the pack's lines
  /// into `lines` and logs what is wrong with the level's block.
  [[nodiscard]] static rules::LevelBlock read(const std::optional<std::string>& packText, std::int32_t level,
                                              std::vector<std::string>& lines);
  /// Stands the scene's figure (the object tagged "Player") on `at`, facing the way a level
  /// starts with.
  static void standFigure(engine::World& world, engine::Vec3 at);

  /// Destroys the board pieces (tags "box", "target", "wall", "room") whose name contains `part`.
  static void destroy(engine::World& world, const std::string& part);

  /// Where the 3D camera stands over a board of `rows` map rows: above the bounds' centre, at
  /// the height and depth the rows call for. Nothing for 15 rows or more (the camera then stays
  /// where the last smaller board put it).
  [[nodiscard]] static std::optional<engine::Vec3> cameraPosition(int rows, const Bounds& bounds,
                                                                  engine::Vec3 offset) noexcept;
};

}  // namespace quillon
