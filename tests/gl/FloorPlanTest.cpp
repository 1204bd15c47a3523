/** @file The room's floor: cells inside the walls, found from the pieces, never running off without bound. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/FloorPlan.hpp"

namespace quillon::engine {
namespace {

// Cells of a map drawn as text (odd centres, as boards are laid out); "#" walls, "o" seeds.
struct Map {
  std::vector<Vec3> walls, seeds;
  explicit Map(const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        Vec3 at{2.0f * static_cast<float>(c) - 5, -100, 5 - 2.0f * static_cast<float>(r)};
        if (rows[r][c] == '#') walls.push_back(at);
        if (rows[r][c] == 'o') seeds.push_back(at);
      }
  }
};

TEST(FloorPlan, TheRoomIsWhatTheSeedsReachInsideTheWalls) {
  Map m({"#####  ",
         "#o  #  ",
         "# # ###",
         "#    o#",
         "#######"});
  auto room = FloorPlan::room(m.walls, m.seeds);
  EXPECT_EQ(room.size(), 10u);
  EXPECT_TRUE(room.count(FloorPlan::cellOf({-3, -100, 3})));   // row 1, column 1
  EXPECT_FALSE(room.count(FloorPlan::cellOf({-1, -100, 1})));  // the wall in row 2
  EXPECT_FALSE(room.count(FloorPlan::cellOf({7, -100, 5})));   // outside, top right
}

TEST(FloorPlan, AnOpenMapStopsAtTheWallsBoundsAndNoWallsMeansNoRoom) {
  Map open({"#   #",
            " o   ",
            "#   #"});
  auto room = FloorPlan::room(open.walls, open.seeds);
  EXPECT_EQ(room.size(), 11u);  // the 5 x 3 box less its 4 walls
  EXPECT_TRUE(FloorPlan::room({}, open.seeds).empty());
  EXPECT_TRUE(FloorPlan::room(open.walls, {}).empty());
}

TEST(FloorPlan, CellsRoundTripThroughTheirCentres) {
  for (Vec3 p : {Vec3{-7, -100, 9}, Vec3{1, -100, -3}, Vec3{13, 0, -27}}) {
    auto c = FloorPlan::cellOf(p);
    EXPECT_EQ(FloorPlan::centreOf(c, p.y), p);
    EXPECT_EQ(FloorPlan::cellOf(p + Vec3{0.9f, 0, -0.9f}), c);  // anywhere inside the cell
  }
}

}  // namespace
}  // namespace quillon::engine
