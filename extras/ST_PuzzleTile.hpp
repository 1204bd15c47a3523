/** @file One tile of the sliding-tile puzzle: where it belongs, where it is, and its glide to a new cell. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Routine.hpp"

namespace quillon::extras {

/**
 * Lives on each tile object the board (ST_PuzzleDisplay, the tile's parent) creates. Positions
 * are local to the board. The tile's picture is on the MeshRenderer of the tile or of a child;
 * its touch collider is an engine::Collider on the tile. A touch or click on that collider
 * (seen through the main camera) asks the board for a move.
 */
class ST_PuzzleTile : public engine::Component {
 public:
  engine::Vec3 TargetPosition{};
  bool Active = true;
  bool CorrectLocation = false;
  engine::Vec2 ArrayLocation{};
  engine::Vec2 GridLocation{};

  /** Sets TargetPosition and starts the move routine. */
  void LaunchPositionCoroutine(engine::Vec3 newPosition);
  /** The move routine: glides the tile to TargetPosition, then records whether it is home. */
  engine::Routine UpdatePosition();
  /** Asks the board to slide this tile into the hole if the hole is next to it. */
  void ExecuteAdditionalMove();
  /** What a touch on the tile's collider does (the same as ExecuteAdditionalMove). */
  void OnTouched();

  void Start() override;
  void Update() override;
};

}  // namespace quillon::extras
