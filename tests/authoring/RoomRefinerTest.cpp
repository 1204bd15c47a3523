/** @file The room refiner: reading and drawing rooms, its tidiness rules, and the climb itself. */
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "authoring/RoomRefiner.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::authoring {
namespace {

// Reads text rows into room cells, judges them against this one shared shape, and lets the refiner
// deepen a small room. Depths the refiner reports are compared with deepest(), which runs a new
// backward search on the drawn rows. The climbs use fixed seeds, so their results can be repeated.
const RoomShape kShape{0, 0, 0, 0, 0, 64, false};

int deepest(const std::vector<std::string>& rows) {
  auto built = search::SearchGrid::build(rules::Board::parse(rows));
  // The error text is fetched only when the check fails; on success the variant holds a grid and
  // this std::get would throw.
  EXPECT_TRUE(std::holds_alternative<search::SearchGrid>(built)) << std::get<std::string>(built);
  search::BackwardSearch search(std::get<search::SearchGrid>(built), std::size_t{64} << 20);
  search.run();
  // A search cut off by its budget could report too small a depth, so the result counts only when
  // complete.
  EXPECT_TRUE(search.complete());
  return search.maxDepth();
}

// A small two-box room: a corridor loop around a pillar block.
const std::vector<std::string> kRoom = {
    "#######",  //
    "#@  . #",  //
    "# ##  #",  //
    "# #.  #",  //
    "#     #",  //
    "#######",
};

TEST(RoomRefiner, ReadsAndDrawsARoomAsItWas) {
  std::string error;
  const auto room = RoomCells::fromRows(kRoom, error);
  ASSERT_TRUE(room) << error;
  EXPECT_EQ(room->rows(), kRoom);
  EXPECT_EQ(room->targetCount(), 2);
  // The figure's cell and the targets count as floor: the inner rows give 5 + 3 + 4 + 5 = 17.
  EXPECT_EQ(room->floorCount(), 17);
  EXPECT_TRUE(room->tidy(kShape));
}

TEST(RoomRefiner, BoxesAndTheFigureBecomeFloorAndTargetsStay) {
  std::string error;
  const auto room = RoomCells::fromRows({"#######", "# $@* #", "#  .  #", "#######"}, error);
  ASSERT_TRUE(room) << error;
  // The figure came in at column 3 and is drawn at column 1, so its starting place is not kept.
  // The box on a target leaves the target behind.
  EXPECT_EQ(room->rows(), (std::vector<std::string>{"#######", "#@  . #", "#  .  #", "#######"}));
}

TEST(RoomRefiner, RefusesRoomsThatBreakTheRules) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a one-cell nook", {"######", "#@ . #", "#  .##", "#  ## ", "#### ", "   "}},
      {"a 3x4 stretch of open floor", {"######", "#@  .#", "#   .#", "#    #", "######"}},
      {"targets with no room to move", {"#####", "#@..#", "#####"}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto rows = c.rows;
    const auto room = RoomCells::fromRows(rows, error);
    // These rooms can be read without error; only tidy() turns them down.
    ASSERT_TRUE(room) << c.what << ": " << error;
    EXPECT_FALSE(room->tidy(kShape)) << c.what;
  }
}

TEST(RoomRefiner, AnOpenOutlineIsAnError) {
  std::string error;
  // The middle row ends in a blank instead of a wall, so the floor runs out of the room.
  EXPECT_FALSE(RoomCells::fromRows({"#####", "#@ . ", "#####"}, error));
  EXPECT_FALSE(error.empty());
}

TEST(RoomRefiner, ClimbsToTheGoalWithTidyRoomsAndExactDepths) {
  const int start = deepest(kRoom);
  RefineSettings settings;
  settings.goal = start + 6;
  settings.steps = 3000;
  settings.stateBudget = std::size_t{64} << 20;
  settings.shape = kShape;
  int lastDepth = start;
  // The callback returns true to go on, and lastDepth carries the depth from one call to the next.
  const auto result = refineRoom(kRoom, settings, 42, [&](int, int depth) {
    EXPECT_GE(depth, lastDepth);  // a kept change never makes the room shallower
    lastDepth = depth;
    return true;
  });
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_TRUE(result.reached);
  EXPECT_GE(result.depth, settings.goal);
  // The returned rows are searched afresh, so the depth must belong to the room actually handed
  // back.
  EXPECT_EQ(deepest(result.rows), result.depth);
  std::string error;
  const auto room = RoomCells::fromRows(result.rows, error);
  ASSERT_TRUE(room) << error;
  EXPECT_TRUE(room->tidy(kShape));
  EXPECT_EQ(room->targetCount(), 2);

  // The same seed climbs the same way.
  const auto again = refineRoom(kRoom, settings, 42);
  // This run has no callback, so equal rows and steps also show that watching does not alter the
  // climb.
  EXPECT_EQ(again.rows, result.rows);
  EXPECT_EQ(again.steps, result.steps);
}

TEST(RoomRefiner, StopsAtTheStepLimitAndWhenAskedTo) {
  RefineSettings settings;
  // The goal is set far too deep to reach in 40 steps, so the step limit is what ends the climb.
  settings.goal = 10000;
  settings.steps = 40;
  settings.stateBudget = std::size_t{64} << 20;
  settings.shape = kShape;
  const auto limited = refineRoom(kRoom, settings, 7);
  EXPECT_FALSE(limited.reached);
  EXPECT_EQ(limited.steps, 40);
  EXPECT_GE(limited.depth, deepest(kRoom));

  settings.steps = 100000;
  int calls = 0;
  // The first two calls return true and the third returns false. The step limit was raised so that
  // the callback ends the climb first.
  const auto stopped = refineRoom(kRoom, settings, 7, [&](int, int) { return ++calls < 3; });
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(stopped.reached);
}

}  // namespace
}  // namespace quillon::authoring
