/** @file The room of a board: cells inside the walls, found from the pieces, never running off without bound. */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/RoomPlan.hpp"

namespace quillon::rules {
namespace {

bool has(const std::vector<RoomPlan::Cell>& room, int r, int c) {
  return std::find(room.begin(), room.end(), RoomPlan::Cell{r, c}) != room.end();
}

TEST(RoomPlan, TheRoomIsWhatThePiecesReachInsideTheWalls) {
  const auto room = RoomPlan::cells({"#####  ", "#@  #  ", "# # ###", "#  $.##", "#######"});
  EXPECT_EQ(room.size(), 9u);
  EXPECT_TRUE(has(room, 1, 1));
  EXPECT_TRUE(has(room, 3, 4));
  EXPECT_FALSE(has(room, 2, 2));  // the wall in row 2
  EXPECT_FALSE(has(room, 0, 6));  // outside, top right
}

TEST(RoomPlan, EveryPieceSeedsTheRoomAndSealedPocketsStayOut) {
  // A pocket holding only a target, one holding a box on a target, one with nothing: only the
  // empty one has no floor.
  const auto room = RoomPlan::cells({"#########", "#.#*# #+#", "#########"});
  EXPECT_EQ(room, (std::vector<RoomPlan::Cell>{{1, 1}, {1, 3}, {1, 7}}));
}

TEST(RoomPlan, AnOpenMapStopsAtTheWallsBoundsAndNoWallsMeansNoRoom) {
  EXPECT_EQ(RoomPlan::cells({"#   #", " @   ", "#   #"}).size(), 11u);  // the 5 x 3 box less its 4 walls
  EXPECT_TRUE(RoomPlan::cells({"  @  ", " $.  "}).empty());
  EXPECT_TRUE(RoomPlan::cells({"#####", "#   #", "#####"}).empty());
  EXPECT_TRUE(RoomPlan::cells({}).empty());
}

}  // namespace
}  // namespace quillon::rules
