/** @file The sliding-tile puzzle's board: cuts a picture into tiles, shuffles them and notices when they are home again. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/World.hpp"

namespace quillon::extras {

class ST_PuzzleTile;

/**
 * The scene sets the fields, `Tile` above all: a template whose object carries an
 * ST_PuzzleTile, a collider for touches and (on itself or a child) a MeshRenderer lying flat
 * once turned by (90, -180, 0). On start the board builds Width x Height tiles as its
 * children, and after two seconds shuffles them, deterministically, by sliding tiles into the
 * hole left by the tile at [0, 0]; then it checks every frame for completion and logs
 * "Puzzle Complete!" once. Tiles are indexed [column][row] by their home cell for life.
 *
 * `PuzzleShader` names the tiles' shader; it becomes each tile's MeshRenderer::shader (the
 * demo scene's "Unlit/Texture" shows the picture without light).
 */
class ST_PuzzleDisplay : public engine::Component {
 public:
  std::string PuzzleImage;
  std::int32_t Height = 3;
  std::int32_t Width = 3;
  engine::Vec3 PuzzleScale{1, 1, 1};
  engine::Vec3 PuzzlePosition{0, 0, 0};
  float SeperationBetweenTiles = 0.5f;
  engine::Prefab Tile;
  std::string PuzzleShader;
  /** [column][row], sized [Width][Height]. */
  std::vector<std::vector<engine::Ref<engine::GameObject>>> TileDisplayArray;
  std::vector<engine::Vec3> DisplayPositions;
  bool Complete = false;

  void Start() override;
  void Update() override;

  void CreatePuzzleTiles();
  engine::Routine JugglePuzzle();
  engine::Routine CheckForComplete();
  /** Where `thisTile` goes: its own target when it cannot move, else the hole's cell (the two swap). */
  engine::Vec3 GetTargetLocation(ST_PuzzleTile& thisTile);
  /** The hole when it is next to (x, y) (left, right, down, up, in that order), else `thisTile`. */
  ST_PuzzleTile* CheckIfWeCanMove(int x, int y, ST_PuzzleTile* thisTile);
  /** The hole when it occupies (x, y), else `thisTile`. */
  ST_PuzzleTile* GetTileAtThisGridLocation(int x, int y, ST_PuzzleTile* thisTile);
  ST_PuzzleTile* CheckMoveLeft(int x, int y, ST_PuzzleTile* thisTile);
  ST_PuzzleTile* CheckMoveRight(int x, int y, ST_PuzzleTile* thisTile);
  ST_PuzzleTile* CheckMoveDown(int x, int y, ST_PuzzleTile* thisTile);
  ST_PuzzleTile* CheckMoveUp(int x, int y, ST_PuzzleTile* thisTile);
  /** Row-major index to (column, row). */
  [[nodiscard]] engine::Vec2 ConvertIndexToGrid(int index) const;

  /** The tile whose home cell is (column, row), or nullptr. */
  [[nodiscard]] ST_PuzzleTile* tileAt(int column, int row) const;
  /** True once the shuffle has ended (the completion check runs from then on). */
  [[nodiscard]] bool shuffled() const { return shuffled_; }

 private:
  bool onBoard(int x, int y) const { return x >= 0 && x < Width && y >= 0 && y < Height; }

  engine::Vec3 Scale{};
  engine::Vec3 Position{};
  bool shuffled_ = false;
};

}  // namespace quillon::extras
