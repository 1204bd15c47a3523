/** @file The thumbnail tool builds the board the level scene builds: the same pieces, looks and places, figure and 3D
 * camera place. */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Collider.hpp"
#include "engine/MeshRenderer.hpp"
#include "tests/game/GameSceneFixture.hpp"
#include "tools/box/captureLevelImage.hpp"

namespace quillon::testing {
namespace {

using engine::Vec3;

/// One board piece as a picture shows it, placed relative to its board's offset.
struct Piece {
  std::string name, tag, mesh;
  Vec3 at, scale;
  engine::Color color, highlightColor;
  float highlight = 0, contactShadow = 0;
  bool batched = false, blended = false, solid = false, trigger = false;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << p.name << " at " << p.at.toString() << " highlight " << p.highlight;
}

/// A place relative to its board's offset, to a thousandth of a unit: the level scene's board
/// stands far from the origin, where its float coordinates round differently from the tool's.
Vec3 relative(Vec3 at, Vec3 offset) {
  const auto round = [](float v) { return std::round(v * 1000) / 1000; };
  const Vec3 d = at - offset;
  return {round(d.x), round(d.y), round(d.z)};
}

std::vector<Piece> pieces(engine::World& world, Vec3 offset) {
  std::vector<Piece> out;
  for (const char* tag : {"wall", "box", "target", "room"})
    for (engine::GameObject* o : world.FindAllWithTag(tag)) {
      Piece p;
      p.name = o->name;
      p.tag = o->tag;
      p.at = relative(o->transform().position(), offset);
      p.scale = o->transform().localScale();
      if (const auto* r = o->GetComponent<engine::MeshRenderer>()) {
        p.mesh = r->mesh;
        p.color = r->color;
        p.highlightColor = r->highlightColor;
        p.highlight = r->highlight;
        p.contactShadow = r->contactShadow;
        p.batched = r->batched;
        p.blended = r->blended;
      }
      if (const auto* c = o->GetComponent<engine::Collider>()) (c->isTrigger ? p.trigger : p.solid) = true;
      out.push_back(p);
    }
  std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.name < b.name; });
  return out;
}

/// What the tool stands up for one level, before any picture is taken.
struct ToolBoard {
  std::vector<Piece> pieces;
  Vec3 figure, camPosition;
};

ToolBoard toolBoard(int level) {
  engine::Engine eng(std::make_unique<engine::HeadlessBackend>());
  tools::registerCaptureLevelImageScene();
  EXPECT_TRUE(eng.world().LoadSceneNow("captureLevelImage"));
  auto* tool = eng.world().FindComponent<tools::captureLevelImage>();
  tool->startLevel = level;
  tool->endLevel = level + 1;
  // The first frame builds the board, the next one reports the boxes standing on targets.
  eng.step();
  eng.step();
  const Vec3 offset = tool->currentPosition;
  return {pieces(eng.world(), offset), relative(eng.world().Find("Player")->transform().position(), offset),
          relative(tool->camPosition, offset)};
}

class ThumbnailBoard : public GameSceneTest, public ::testing::WithParamInterface<int> {};

// Levels of every pack, small and large, with and without boxes that start on their targets.
TEST_P(ThumbnailBoard, IsTheBoardTheLevelSceneBuilds) {
  const int level = GetParam();
  engine::Resources::SetRoot(std::filesystem::path(QUILLON_SOURCE_DIR) / "assets");
  const ToolBoard tool = toolBoard(level);
  ASSERT_FALSE(tool.pieces.empty());

  startLevel(level);
  eng->step();  // the targets report the boxes that start on them
  const Vec3 offset = lc().currentPosition;
  EXPECT_EQ(tool.pieces, pieces(world(), offset));
  EXPECT_EQ(tool.figure, relative(world().Find("Player")->transform().position(), offset));
  // The 3D camera's place from the same table (the level scene then fits it to its controls).
  ASSERT_FALSE(lc().cam->orthographic);
  lc().setupCamera();
  EXPECT_EQ(tool.camPosition, relative(lc().camPosition, offset));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ThumbnailBoard, ::testing::Values(1, 138, 233, 420, 573, 660, 750));

}  // namespace
}  // namespace quillon::testing
