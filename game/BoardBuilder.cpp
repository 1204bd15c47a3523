/** @file Board piece templates, building and removing the pieces of a map, and the camera's table. */
#include "game/BoardBuilder.hpp"

#include <algorithm>
#include <utility>

#include "engine/Collider.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "game/LevelTarget.hpp"
#include "game/core/RoomPlan.hpp"

namespace quillon {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Turns a level's map rows into pieces in the world, removes them again and works out where the
// camera stands. The build walks the rows, places templates at the positions Place::cell gives,
// and gathers the boxes, counters and wall bounds; cameraPosition then uses the centre of those
// bounds. Removal relies on two marks on each piece: the name given by the build and a tag set by
// its template. A template with a new tag needs an entry in this list, or destroy passes its
// pieces by.
constexpr const char* kPieceTags[] = {"box", "target", "wall", "room"};

// The room's floor is lighter than the ground around it.
const Color kRoomFloor = Color::rgb(228, 222, 208);

void solidPiece(GameObject& o, const char* tag, const char* mesh, Color color, float size) {
  o.tag = tag;
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  o.AddComponent<engine::Collider>().size = {size, size, size};
}

/// Height and depth of the 3D camera over the board for a number of map rows; nothing for
/// 15 rows or more.
std::optional<std::pair<float, float>> cameraOffsets(int rows) {
  struct Offsets {
    float height, depth;
  };
  // Odd row counts from 7 on step further back than the even count after them: each odd
  // count gains a row at the bottom of the view, which the camera must back away from.
  static constexpr Offsets kByRows[] = {
      {11.0f, -3.0f},  // 6
      {12.6f, -4.7f},  // 7
      {13.8f, -4.3f},  // 8
      {15.4f, -6.0f},  // 9
      {16.8f, -5.8f},  // 10
      {18.4f, -7.5f},  // 11
      {19.6f, -7.1f},  // 12
      {21.2f, -9.0f},  // 13
      {22.8f, -8.6f},  // 14
  };
  if (rows <= 5) return std::pair{9.8f, -3.4f};
  if (rows >= 15) return std::nullopt;
  // Only 6 to 14 rows get this far, which keeps the index within 0 to 8; the two returns above are
  // its bounds check. Nine rows read entry 3: 15.4 up and 6 back.
  const Offsets o = kByRows[rows - 6];
  return std::pair{o.height, o.depth};
}

}  // namespace

// With startX -6 and startZ 4, row 2, column 3 lands on x 0 and z 0 before the offset. Height
// comes from the offset alone.
Vec3 BoardBuilder::Place::cell(int row, int column) const noexcept {
  return {static_cast<float>(2 * column + startX) + offset.x, offset.y,
          static_cast<float>(startZ - 2 * row) + offset.z};
}

engine::Prefab BoardBuilder::wallTemplate() {
  return {"Wall", [](GameObject& o) {
            solidPiece(o, "wall", "wall", Color::rgb(120, 110, 130), 2.0f);
            o.GetComponent<engine::MeshRenderer>()->batched = true;
          }};
}

engine::Prefab BoardBuilder::boxTemplate() {
  return {"Box", [](GameObject& o) {
            // The 1.8 collider leaves 0.1 free on each side of a 2-unit cell, so a box standing in
            // its cell doesn't touch the 2.0 colliders of the walls beside it.
            solidPiece(o, "box", "box", Color::rgb(205, 150, 80), 1.8f);
            o.GetComponent<engine::MeshRenderer>()->contactShadow = 1.15f;
            o.AddComponent<engine::Rigidbody>();
          }};
}

engine::Prefab BoardBuilder::targetTemplate() {
  return {"Target", [](GameObject& o) {
            o.tag = "target";
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = "target";
            r.color = Color::rgb(90, 200, 120);
            r.batched = true;
            r.blended = true;
            auto& volume = o.AddComponent<engine::Collider>();
            volume.size = {0.4f, 0.4f, 0.4f};
            volume.isTrigger = true;
            o.AddComponent<LevelTarget>();
          }};
}

engine::Prefab BoardBuilder::roomTileTemplate() {
  return {"RoomTile", [](GameObject& o) {
            o.tag = "room";
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = "floor";
            r.color = kRoomFloor;
            r.batched = true;
            o.transform().setLocalScale({2, 1, 2});
          }};
}

BoardBuilder::Built BoardBuilder::build(engine::World& world, const Templates& templates,
                                        const std::vector<std::string>& rows, const Place& place) {
  Built built;
  const std::string prefix = "Level" + std::to_string(place.level);
  // The counter is both the running number and the tally: the name takes the value before the
  // increment, so three walls end in 0, 1 and 2 and leave built.walls at 3.
  auto make = [&](const engine::Prefab& prefab, const char* suffix, std::int32_t& counter, Vec3 at) {
    GameObject& piece = world.Instantiate(prefab, at, place.rotation);
    piece.name = prefix + suffix + std::to_string(counter);
    ++counter;
    return &piece;
  };

  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const Vec3 at = place.cell(r, c);
      switch (row[static_cast<std::size_t>(c)]) {
        case '#': {
          make(templates.wall, "_WallObject", built.walls, at);
          // Worked out again without the offset rather than taken from `at`, because
          // cameraPosition adds offset.x to the bounds' centre itself and would otherwise count it
          // twice.
          const auto gx = static_cast<float>(2 * c + place.startX);
          const auto gz = static_cast<float>(place.startZ - 2 * r);
          Bounds& b = built.bounds;
          // Since the bounds start at 0, walls from x 2 to 10 give minX 0 and maxX 10, so the
          // centre is 5 and not 6.
          b.maxX = std::max(b.maxX, gx);
          b.minX = std::min(b.minX, gx);
          b.maxZ = std::max(b.maxZ, gz);
          b.minZ = std::min(b.minZ, gz);
          break;
        }
        case '$':
          // The record pairs the cell with a plain pointer to a piece that lives in the world, so
          // it must not be used once destroy has removed that piece.
          built.boxes.push_back({{r, c}, make(templates.box, "_BoxObject", built.boxCount, at)});
          break;
        case '.':
        case '+':
          make(templates.target, "_TargetObject", built.targets, at);
          break;
        case '*':
          make(templates.target, "_TargetObject", built.targets, at);
          built.boxes.push_back({{r, c}, make(templates.box, "_BoxObject", built.boxCount, at)});
          break;
        // Any other character, a space for instance, makes no piece here but still takes up its
        // column, so the cells after it keep their place.
        default:
          break;
      }
    }
  }
  // The room's floor: lighter tiles on every cell inside the walls, just over the ground, so
  // the playing area reads at a glance.
  std::int32_t tiles = 0;
  // A cell's position is the middle of a 2-unit block, so -1 brings the tile down to the block's
  // underside, and the extra 0.004 keeps it from coinciding with the ground surface.
  if (templates.roomTile.build)
    for (const auto& [r, c] : rules::RoomPlan::cells(rows))
      make(templates.roomTile, "_RoomTile", tiles, place.cell(r, c) + Vec3{0, -1 + 0.004f, 0});
  return built;
}

// The text may match anywhere in the name: "Level1" also finds "Level12_WallObject", while
// "Level1_" finds only level 1. Callers after a single level need the underscore.
void BoardBuilder::destroy(engine::World& world, const std::string& part) {
  for (const char* tag : kPieceTags)
    for (GameObject* o : world.FindAllWithTag(tag))
      if (o->name.find(part) != std::string::npos) world.Destroy(*o);
}

// Only x follows the bounds; z is the offset plus the depth for the row count. Nine rows with a
// centre of 5 and no offset give (5, 15.4, -6).
std::optional<Vec3> BoardBuilder::cameraPosition(int rows, const Bounds& bounds, Vec3 offset) noexcept {
  const auto offsets = cameraOffsets(rows);
  if (!offsets) return std::nullopt;
  return Vec3{offset.x + bounds.centreX(), offset.y + offsets->first, offset.z + offsets->second};
}

rules::LevelBlock BoardBuilder::read(const std::optional<std::string>& packText, std::int32_t level,
                                     std::vector<std::string>& lines) {
  // Replaced even when there is no text, so rows of a pack read earlier can't linger in the
  // caller's list.
  lines = packText ? rules::splitLines(*packText) : std::vector<std::string>{};
  rules::LevelBlock block = rules::readLevelBlock(lines, level);
  for (const auto& warning : block.warnings) engine::Log::Error(warning);
  return block;
}

// Without an object tagged "Player" in the scene this does nothing.
void BoardBuilder::standFigure(engine::World& world, engine::Vec3 at) {
  if (engine::GameObject* player = world.FindWithTag("Player")) {
    player->transform().setEulerAngles({0, 0, 0});
    player->transform().setPosition(at);
  }
}

}  // namespace quillon
