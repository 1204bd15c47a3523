/** @file Building, shuffling and checking the sliding-tile board. */
#include "extras/ST_PuzzleDisplay.hpp"

#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "extras/ST_PuzzleTile.hpp"

namespace quillon::extras {

// Builds a picture cut into Width x Height tiles, shuffles it by routine, then watches until every
// tile is back in place. TileDisplayArray keeps the build order throughout; a move swaps only the
// GridLocation and target of a tile and the inactive tile that serves as the hole. The order
// matters: tiles must exist before the shuffle, and the completion check starts only after it.
void ST_PuzzleDisplay::Start() {
  CreatePuzzleTiles();
  if (!TileDisplayArray.empty()) StartRoutine(JugglePuzzle());
}

// Position and scale are written again on each update, so a change to the two fields shows at once
// and a local position or scale set elsewhere is overwritten.
void ST_PuzzleDisplay::Update() {
  transform().setLocalPosition(PuzzlePosition);
  transform().setLocalScale(PuzzleScale);
}

// Column and row are the tile's place at build time, not its current GridLocation. The result is
// null outside the array, for an empty reference or for an object without the tile component, so
// callers test it.
ST_PuzzleTile* ST_PuzzleDisplay::tileAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= static_cast<int>(TileDisplayArray.size())) return nullptr;
  const auto& col = TileDisplayArray[static_cast<size_t>(column)];
  if (row >= static_cast<int>(col.size())) return nullptr;
  engine::GameObject* o = col[static_cast<size_t>(row)].get();
  return o ? o->GetComponent<ST_PuzzleTile>() : nullptr;
}

void ST_PuzzleDisplay::CreatePuzzleTiles() {
  // Cleared before the checks, so a refused build leaves the array empty and Start does not begin
  // the shuffle.
  TileDisplayArray.clear();
  if (Width < 1 || Height < 1) {
    engine::Log::Error("ST_PuzzleDisplay: a board of " + std::to_string(Width) + " x " + std::to_string(Height) +
                       " tiles has no tiles; nothing built.");
    return;
  }
  if (!Tile) {
    engine::Log::Error("ST_PuzzleDisplay: no tile template; nothing built.");
    return;
  }
  TileDisplayArray.assign(static_cast<size_t>(Width), std::vector<engine::Ref<engine::GameObject>>(static_cast<size_t>(Height)));
  const float w = static_cast<float>(Width), h = static_cast<float>(Height);
  Scale = {1 / w, 1, 1 / h};
  const float p = SeperationBetweenTiles + 10;
  engine::World& world = gameObject().world();
  for (int j = Height - 1; j >= 0; --j) {
    for (int i = 0; i < Width; ++i) {
      // Centres the tiles on the board's origin. With Width 3 and no separation, p is 10 and
      // Scale.x is 1/3, so the columns lie at about -3.33, 0 and 3.33.
      Position = {p * Scale.x * (static_cast<float>(i) + 0.5f - w / 2), 0,
                  p * Scale.z * (static_cast<float>(j) + 0.5f - h / 2)};
      DisplayPositions.push_back(Position);
      // Made in the board's own space: the positions are the board's local coordinates.
      engine::GameObject& tile = world.Instantiate(Tile, {}, {}, &transform());
      tile.transform().setLocalPosition(Position);
      tile.transform().setLocalEulerAngles({90, -180, 0});
      tile.transform().setLocalScale(Scale);
      TileDisplayArray[static_cast<size_t>(i)][static_cast<size_t>(j)] = engine::Ref<engine::GameObject>(&tile);
      if (auto* t = tile.GetComponent<ST_PuzzleTile>()) {
        t->ArrayLocation = t->GridLocation = {static_cast<float>(i), static_cast<float>(j)};
        t->LaunchPositionCoroutine(Position);
      } else {
        engine::Log::Error("ST_PuzzleDisplay: the tile template has no ST_PuzzleTile.");
      }
      if (auto* r = tile.GetComponentInChildren<engine::MeshRenderer>()) {
        r->picture = PuzzleImage;
        // Each tile shows its own cut of the picture: on a 3 x 3 board tile (2, 1) starts at
        // (0.67, 0.33) and covers a third each way.
        r->textureOffset = {static_cast<float>(i) / w, static_cast<float>(j) / h};
        r->textureScale = {1 / w, 1 / h};
        r->shader = PuzzleShader;
      }
    }
  }
}

engine::Routine ST_PuzzleDisplay::JugglePuzzle() {
  co_await engine::WaitSeconds{1};
  // The inactive tile is the hole. Until one exists GetTileAtThisGridLocation matches nothing and
  // no tile can move.
  if (ST_PuzzleTile* hole = tileAt(0, 0)) hole->Active = false;
  co_await engine::WaitSeconds{1};
  // On a 3 x 3 board this asks for 20 x 9 waits of 0.02 s, 3.6 s in all.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < Height; ++i) {
      for (int j = 0; j < Width; ++j) {
        if (ST_PuzzleTile* t = tileAt(j, i)) t->ExecuteAdditionalMove();
        co_await engine::WaitSeconds{0.02};
      }
    }
  }
  shuffled_ = true;
  StartRoutine(CheckForComplete());
}

engine::Routine ST_PuzzleDisplay::CheckForComplete() {
  for (;;) {
    if (Complete) {
      engine::Log::Info("Puzzle Complete!");
      co_return;
    }
    // Assumes success and lets any misplaced tile revoke it; a missing tile does not count against
    // it. The result is read on the next pass, a frame later, where a true value ends the routine.
    Complete = true;
    for (int i = 0; i < Width; ++i)
      for (int j = 0; j < Height; ++j)
        if (ST_PuzzleTile* t = tileAt(i, j); t && !t->CorrectLocation) Complete = false;
    co_await engine::NextFrame();
  }
}

// Trades places with a neighbouring hole and returns the position to move to, or the tile's
// present target when it is blocked. For a tile at (1, 0) and the hole at (0, 0), the grid
// locations swap here, but thisTile.TargetPosition is left for the caller to set from the result.
engine::Vec3 ST_PuzzleDisplay::GetTargetLocation(ST_PuzzleTile& thisTile) {
  const int x = static_cast<int>(thisTile.GridLocation.x), y = static_cast<int>(thisTile.GridLocation.y);
  ST_PuzzleTile* other = CheckIfWeCanMove(x, y, &thisTile);
  if (other == &thisTile) return thisTile.TargetPosition;
  // Saved first, because the next line overwrites the hole's target with this tile's.
  const engine::Vec3 last = other->TargetPosition;
  other->TargetPosition = thisTile.TargetPosition;
  std::swap(other->GridLocation, thisTile.GridLocation);
  other->StartRoutine(other->UpdatePosition());
  return last;
}

ST_PuzzleTile* ST_PuzzleDisplay::CheckIfWeCanMove(int x, int y, ST_PuzzleTile* thisTile) {
  using Look = ST_PuzzleTile* (ST_PuzzleDisplay::*)(int, int, ST_PuzzleTile*);
  // Each look returns thisTile to mean "no hole there", so the first different answer wins.
  for (Look look : {&ST_PuzzleDisplay::CheckMoveLeft, &ST_PuzzleDisplay::CheckMoveRight, &ST_PuzzleDisplay::CheckMoveDown,
                    &ST_PuzzleDisplay::CheckMoveUp})
    if (ST_PuzzleTile* t = (this->*look)(x, y, thisTile); t != thisTile) return t;
  return thisTile;
}

// Searches by current GridLocation, since array indices stop matching places once tiles have
// moved. Returning thisTile instead of null lets GetTargetLocation use the answer without a null
// test.
ST_PuzzleTile* ST_PuzzleDisplay::GetTileAtThisGridLocation(int x, int y, ST_PuzzleTile* thisTile) {
  for (int j = Height - 1; j >= 0; --j)
    for (int i = 0; i < Width; ++i)
      if (ST_PuzzleTile* t = tileAt(i, j); t && !t->Active && static_cast<int>(t->GridLocation.x) == x &&
                                           static_cast<int>(t->GridLocation.y) == y)
        return t;
  return thisTile;
}

ST_PuzzleTile* ST_PuzzleDisplay::CheckMoveLeft(int x, int y, ST_PuzzleTile* thisTile) {
  return onBoard(x - 1, y) ? GetTileAtThisGridLocation(x - 1, y, thisTile) : thisTile;
}
ST_PuzzleTile* ST_PuzzleDisplay::CheckMoveRight(int x, int y, ST_PuzzleTile* thisTile) {
  return onBoard(x + 1, y) ? GetTileAtThisGridLocation(x + 1, y, thisTile) : thisTile;
}
ST_PuzzleTile* ST_PuzzleDisplay::CheckMoveDown(int x, int y, ST_PuzzleTile* thisTile) {
  return onBoard(x, y - 1) ? GetTileAtThisGridLocation(x, y - 1, thisTile) : thisTile;
}
ST_PuzzleTile* ST_PuzzleDisplay::CheckMoveUp(int x, int y, ST_PuzzleTile* thisTile) {
  return onBoard(x, y + 1) ? GetTileAtThisGridLocation(x, y + 1, thisTile) : thisTile;
}

// Counts along a row first: with Width 3, index 5 gives column 2, row 1. The guard keeps a zero
// Width from dividing by zero.
engine::Vec2 ST_PuzzleDisplay::ConvertIndexToGrid(int index) const {
  if (Width < 1) return {};
  return {static_cast<float>(index % Width), static_cast<float>(index / Width)};
}

}  // namespace quillon::extras
