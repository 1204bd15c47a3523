/** @file The sliding-tile puzzle: layout, the deterministic shuffle, touches, the hole, completion. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Camera.hpp"
#include "engine/Collider.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ScreenQuery.hpp"
#include "extras/ST_PuzzleDisplay.hpp"
#include "extras/ST_PuzzleTile.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::extras {
namespace {

using engine::Vec2;
using engine::Vec3;

// Shuffle of a board as the rules describe it, worked out on plain cells: the hole starts at
// home cell (0, 0); every pass visits the tiles by home cell, rows then columns, and a tile
// next to the hole swaps with it. Returns where each tile (by home index row * W + column)
// ends, and the home index of the tile moved at each swap.
struct ShuffleModel {
  std::vector<std::pair<int, int>> cell;
  std::vector<int> moved;
  ShuffleModel(int w, int h) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) cell.emplace_back(c, r);
    for (int round = 0; round < 20; ++round)
      for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
          int t = i * w + j;
          if (t == 0) continue;
          auto& a = cell[static_cast<size_t>(t)];
          auto& hole = cell[0];
          if (std::abs(a.first - hole.first) + std::abs(a.second - hole.second) == 1) {
            std::swap(a, hole);
            moved.push_back(t);
          }
        }
  }
};

class PuzzleTest : public engine::testing::EngineTest {
 protected:
  ST_PuzzleDisplay& build(int w, int h, Vec3 scale = {1, 1, 1}) {
    auto& cam = world().Create("Main Camera");
    cam.transform().setPosition({0, 30, 0});
    cam.transform().setEulerAngles({90, 0, 0});
    auto& c = cam.AddComponent<engine::Camera>();
    c.orthographic = true;
    c.orthographicSize = 9;
    auto& board = world().Create("Puzzle").AddComponent<ST_PuzzleDisplay>();
    board.Width = w;
    board.Height = h;
    board.PuzzleScale = scale;
    board.PuzzleImage = "picture";
    board.PuzzleShader = "Unlit/Texture";
    board.Tile = engine::Prefab{"Tile", [](engine::GameObject& o) {
                                  o.AddComponent<ST_PuzzleTile>();
                                  auto& col = o.AddComponent<engine::Collider>();
                                  col.size = {10, 0.2f, 10};
                                  auto& face = o.world().Create("Face", &o.transform());
                                  face.AddComponent<engine::MeshRenderer>().mesh = "quad";
                                }};
    engine->step();
    return board;
  }
  void runShuffle(ST_PuzzleDisplay& b) { ASSERT_TRUE(engine->runUntil([&] { return b.shuffled(); }, 3000)); }
  static std::pair<int, int> at(const ST_PuzzleTile& t) {
    return {static_cast<int>(t.GridLocation.x), static_cast<int>(t.GridLocation.y)};
  }
  std::vector<std::pair<int, int>> arrangement(const ST_PuzzleDisplay& b) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < b.Height; ++r)
      for (int c = 0; c < b.Width; ++c) out.push_back(at(*b.tileAt(c, r)));
    return out;
  }
  void tap(const ST_PuzzleTile& t) {
    auto* cam = engine::ScreenQuery::MainCamera();
    backend->tapMouse(engine::ScreenQuery::WorldToScreenPoint(*cam, t.transform().position()));
    engine->runFrames(2);
  }
  static int completions() {
    int n = 0;
    for (const auto& l : engine::Log::Texts()) n += l == "Puzzle Complete!";
    return n;
  }
};

TEST_F(PuzzleTest, ThreeByThreeTilesSitThreeAndAHalfUnitsApartAroundTheCentre) {
  auto& b = build(3, 3);
  const float expected[3] = {-3.5f, 0.0f, 3.5f};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      Vec3 p = b.tileAt(c, r)->transform().localPosition();
      EXPECT_NEAR(p.x, expected[c], 1e-5f);
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_NEAR(p.z, expected[r], 1e-5f);
      EXPECT_EQ(b.tileAt(c, r)->ArrayLocation, (Vec2{static_cast<float>(c), static_cast<float>(r)}));
    }
  ASSERT_EQ(b.DisplayPositions.size(), 9u);
  EXPECT_NEAR(b.DisplayPositions.front().z, 3.5f, 1e-5f);  // rows are laid from the top down
  // Each tile shows its own cell of the picture.
  auto* r = b.tileAt(2, 1)->gameObject().GetComponentInChildren<engine::MeshRenderer>();
  EXPECT_EQ(r->picture, "picture");
  EXPECT_NEAR(r->textureOffset.x, 2.0f / 3, 1e-6f);
  EXPECT_NEAR(r->textureOffset.y, 1.0f / 3, 1e-6f);
  EXPECT_NEAR(r->textureScale.x, 1.0f / 3, 1e-6f);
  EXPECT_EQ(r->shader, "Unlit/Texture");
}

TEST_F(PuzzleTest, TheBoardFollowsItsScaleAndPosition) {
  auto& b = build(3, 3, {2, 1, 2});
  b.PuzzlePosition = {1, 0, -1};
  engine->step();
  EXPECT_NEAR(b.tileAt(2, 0)->transform().position().x - b.tileAt(1, 0)->transform().position().x, 7.0f, 1e-4f);
  EXPECT_NEAR(b.tileAt(1, 1)->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.tileAt(1, 1)->transform().position().z, -1.0f, 1e-4f);
}

TEST_F(PuzzleTest, TheShuffleIsTheSameOnEveryRunAndDependsOnlyOnTheSize) {
  for (auto [w, h] : {std::pair{3, 3}, std::pair{4, 3}, std::pair{2, 4}}) {
    engine.reset();
    auto fresh = std::make_unique<engine::HeadlessBackend>();
    backend = fresh.get();
    engine = std::make_unique<engine::Engine>(std::move(fresh));
    auto& b = build(w, h);
    runShuffle(b);
    ShuffleModel model(w, h);
    EXPECT_EQ(arrangement(b), model.cell) << w << " x " << h;
  }
}

TEST_F(PuzzleTest, TheHoleStaysVisibleUntilTheSlidingBegins) {
  auto& b = build(3, 3);
  ST_PuzzleTile& hole = *b.tileAt(0, 0);
  auto* face = hole.gameObject().GetComponentInChildren<engine::MeshRenderer>();
  auto* collider = hole.gameObject().GetComponent<engine::Collider>();
  ASSERT_TRUE(engine->runUntil([&] { return !hole.Active; }, 200));
  // Marked as the hole, it still shows for the second of waiting before the first pass.
  for (int f = 0; f < 58; ++f) {
    engine->step();
    ASSERT_TRUE(face->visible) << "frame " << engine::Time::frameCount();
    ASSERT_TRUE(collider->enabled);
  }
  // The first pass starts with the hole itself (it cannot move, and settles hidden), then its
  // neighbour at (1, 0) slides into it.
  ASSERT_TRUE(engine->runUntil([&] { return at(hole) != std::pair{0, 0}; }, 10));
  EXPECT_EQ(at(hole), (std::pair{1, 0}));
  EXPECT_EQ(at(*b.tileAt(1, 0)), (std::pair{0, 0}));
  engine->runFrames(2);
  EXPECT_FALSE(face->visible);
  EXPECT_FALSE(collider->enabled);
}

TEST_F(PuzzleTest, TouchingATileAwayFromTheHoleLeavesEverythingInPlace) {
  auto& b = build(3, 3);
  runShuffle(b);
  engine->runFrames(120);
  const auto hole = at(*b.tileAt(0, 0));
  ST_PuzzleTile* far = nullptr;
  ST_PuzzleTile* near = nullptr;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      ST_PuzzleTile* t = b.tileAt(c, r);
      if (t == b.tileAt(0, 0)) continue;
      int d = std::abs(at(*t).first - hole.first) + std::abs(at(*t).second - hole.second);
      if (d > 1 && !far) far = t;
      if (d == 1 && !near) near = t;
    }
  ASSERT_TRUE(far && near);
  const auto before = arrangement(b);
  const Vec3 farPos = far->transform().localPosition();
  tap(*far);
  engine->runFrames(30);
  EXPECT_EQ(arrangement(b), before);
  EXPECT_EQ(far->transform().localPosition(), farPos);
  // Touching the hole's neighbour slides it in: the touch reaches the tile through the camera.
  const auto nearCell = at(*near);
  tap(*near);
  EXPECT_EQ(at(*near), hole);
  EXPECT_EQ(at(*b.tileAt(0, 0)), nearCell);
}

TEST_F(PuzzleTest, SolvingIsLoggedOnceAndOnlyAfterTheShuffle) {
  auto& b = build(3, 3);
  runShuffle(b);
  EXPECT_EQ(completions(), 0);
  ShuffleModel model(3, 3);
  ASSERT_FALSE(model.moved.empty());
  // Undo the shuffle move by move: each tile slides back into the hole it left.
  for (auto it = model.moved.rbegin(); it != model.moved.rend(); ++it) {
    ST_PuzzleTile* t = b.tileAt(*it % 3, *it / 3);
    t->ExecuteAdditionalMove();
  }
  ASSERT_TRUE(engine->runUntil([] { return completions() > 0; }, 600));
  EXPECT_TRUE(b.Complete);
  engine->runFrames(120);
  EXPECT_EQ(completions(), 1);
  // The board stays as it is and tiles can still be moved.
  b.tileAt(1, 0)->ExecuteAdditionalMove();
  EXPECT_EQ(at(*b.tileAt(1, 0)), (std::pair{0, 0}));
}

TEST_F(PuzzleTest, AShuffleThatEndsAtHomeIsCompleteAtOnce) {
  // Two tiles side by side: the single tile swaps with the hole once per pass, twenty times.
  auto& b = build(2, 1);
  runShuffle(b);
  EXPECT_EQ(arrangement(b), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
  ASSERT_TRUE(engine->runUntil([] { return completions() > 0; }, 200));
  EXPECT_EQ(completions(), 1);
}

TEST_F(PuzzleTest, ABoardWithoutTilesSaysSoAndDoesNothing) {
  engine::Log::SetMuted(true);
  auto& b = build(0, 3);
  engine->runFrames(300);
  engine::Log::SetMuted(false);
  EXPECT_TRUE(b.TileDisplayArray.empty());
  EXPECT_FALSE(b.HasRoutines());
  ASSERT_FALSE(engine::Log::Lines().empty());
  EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
}

TEST_F(PuzzleTest, EdgeLookupsStayOnTheBoard) {
  auto& b = build(3, 3);
  ST_PuzzleTile* corner = b.tileAt(2, 2);
  EXPECT_EQ(b.CheckMoveRight(2, 2, corner), corner);
  EXPECT_EQ(b.CheckMoveUp(2, 2, corner), corner);
  EXPECT_EQ(b.ConvertIndexToGrid(7), (Vec2{1, 2}));
}

}  // namespace
}  // namespace quillon::extras
