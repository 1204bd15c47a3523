/** @file The sliding-tile demo: our picture cut into 3 x 3 tiles, shuffled, and played by touch or by its tokens. */
#include <cstdio>
#include <string>

#include "engine/Collider.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "extras/ST_PuzzleDisplay.hpp"
#include "extras/ST_PuzzleTile.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/extras/ExtraScenes.hpp"
#include "scenes/extras/ExtrasStage.hpp"
#include "scenes/extras/PuzzleStatus.hpp"

namespace quillon::extras {

namespace {

// A 1 x 1 square facing -z whose picture reads upright and unmirrored once the board turns the
// tile by (90, -180, 0) to lie flat, face up: u runs along the tile's -x (world +x after the
// turn) and v along its -y (world +z, the way the board's rows count up).
engine::Mesh tileFace() {
  engine::Mesh m;
  m.vertices = {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
  m.normals.assign(4, {0, 0, -1});
  m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.triangles = {0, 2, 1, 0, 3, 2};
  return m;
}

/** "C,R" as two whole numbers, or false. */
bool parseCell(const std::string& text, int& c, int& r) {
  int used = 0;
  return std::sscanf(text.c_str(), "%d,%d%n", &c, &r, &used) == 2 && used == static_cast<int>(text.size());
}

}  // namespace

void buildPuzzleScene(engine::World& world) {
  if (!engine::Mesh::Find("puzzleTile")) engine::Mesh::Register("puzzleTile", tileFace());
  ExtrasStage stage(world, {0, 30, 0}, {90, 0, 0});
  stage.camera().orthographic = true;
  stage.camera().orthographicSize = 7;

  engine::GameObject& holder = world.Create("Puzzle");
  auto& board = holder.AddComponent<ST_PuzzleDisplay>();
  board.Width = kPuzzleColumns;
  board.Height = kPuzzleRows;
  board.PuzzleImage = "PuzzlePicture";
  board.PuzzleShader = "Unlit/Texture";
  // The tile: its collider lies flat (colliders keep to the world's axes); its face is a child
  // stretched so that, under the tile's scale of (1/columns, 1, 1/rows) and its turn, it covers
  // the same 10/columns x 10/rows of the board as the collider. The board's separation between
  // tiles makes the gaps.
  board.Tile = engine::Prefab{"Tile", [](engine::GameObject& o) {
                                o.AddComponent<ST_PuzzleTile>();
                                o.AddComponent<engine::Collider>().size = {10, 0.2f, 10};
                                engine::GameObject& face = o.world().Create("Face", &o.transform());
                                face.transform().setLocalScale({10, 10.0f / static_cast<float>(kPuzzleRows), 1});
                                face.AddComponent<engine::MeshRenderer>().mesh = "puzzleTile";
                              }};

  stage.label("Title", {960, -60}, {1200, 80}, 48, "Sliding tiles");
  auto& status = world.Create("PuzzleStatus").AddComponent<PuzzleStatus>();
  status.board = &board;
  status.caption = &stage.label("PuzzleCaption", {480, -170}, {900, 60}, 32, "Shuffling...");
}

bool puzzleToken(const std::string& token, scenes::ToolScriptContext& ctx) {
  if (token == "shuffle") {
    // Frames until the shuffle has ended and every tile has come to rest.
    for (int i = 0; i < 60 * 60; ++i) {
      ST_PuzzleDisplay* b = scenes::findInScene<ST_PuzzleDisplay>();
      if (!b || b->shuffled()) break;
      engine::Engine::current().step();
    }
    engine::Engine::current().runFrames(90);
    return true;
  }
  int c = 0, r = 0;
  if (token.rfind("tap:", 0) == 0 && parseCell(token.substr(4), c, r)) {
    // A touch on the middle of cell (C, R) of the board, through the camera, as a player's.
    ST_PuzzleDisplay* b = scenes::findInScene<ST_PuzzleDisplay>();
    engine::Camera* cam = engine::ScreenQuery::MainCamera();
    if (!b || !cam) return false;
    for (int col = 0; col < b->Width; ++col)
      for (int row = 0; row < b->Height; ++row)
        if (ST_PuzzleTile* t = b->tileAt(col, row);
            t && static_cast<int>(t->GridLocation.x) == c && static_cast<int>(t->GridLocation.y) == r) {
          engine::Vec3 at = b->transform().localToWorld().transformPoint(t->TargetPosition);
          ctx.backend.tapMouse(engine::ScreenQuery::WorldToScreenPoint(*cam, at));
          ctx.settle();
          engine::Engine::current().runFrames(90);
          return true;
        }
    // A cell off the board: the tap lands nowhere, as a player's would.
    return true;
  }
  return false;
}

}  // namespace quillon::extras
