/** @file Rooms of more than 64 floor cells: their numbering, refusals, rules, proofs, hints and deadlock warnings. */
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "game/search/Deadlock.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"
#include "tests/game/search/GridRules.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using rules::Cell;

constexpr std::size_t kTestBytes = std::size_t{64} << 20;

// An open room of width x height floor cells; `middle` is its fourth row (figure, boxes,
// targets), padded with floor.
std::vector<std::string> openRoom(int width, int height, const std::string& middle) {
  std::vector<std::string> rows{std::string(static_cast<std::size_t>(width + 2), '#')};
  for (int r = 0; r < height; ++r) {
    std::string row = r == 2 ? middle : "";
    row.resize(static_cast<std::size_t>(width), ' ');
    rows.push_back("#" + row + "#");
  }
  rows.push_back(rows.front());
  return rows;
}

// A small room (7 x 5) whose east door opens on a winding corridor: `segments` runs of
// `length` cells, each turning down into the next. A box can never be pushed round a turn, so
// past the first one the corridor adds floor cells only the figure can use.
std::vector<std::string> roomWithCorridor(const std::vector<std::string>& room, int segments, int length) {
  const int height = std::max<int>(static_cast<int>(room.size()), 2 * segments + 1) + 2;
  std::vector<std::string> rows(static_cast<std::size_t>(height),
                                std::string(static_cast<std::size_t>(length + 10), '#'));
  const auto floor = [&](int r, int c) { rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ' '; };
  for (std::size_t r = 0; r < room.size(); ++r) rows[r + 1].replace(1, room[r].size(), room[r]);
  floor(3, 8);
  for (int k = 0; k < segments; ++k) {
    for (int c = 9; c < 9 + length; ++c) floor(3 + 2 * k, c);
    if (k + 1 < segments) floor(4 + 2 * k, k % 2 == 0 ? 8 + length : 9);
  }
  return rows;
}

const std::vector<std::string> kSmallRoom{"       ", "  $    ", " @   . ", "       ", "       "};
const std::vector<std::string> kSmallRoomTwoBoxes{"       ", "  $ .  ", " @ $ . ", "       ", "       "};

struct Room {
  const char* name;
  std::vector<std::string> rows;
};

// Rooms of 65 to 200 floor cells with one or two boxes, small enough for a plain search.
const std::vector<Room>& roomyRooms() {
  static const std::vector<Room> rooms{
      {"open 10 x 8, one box", openRoom(10, 8, "   @ $  . ")},
      {"open 11 x 7 with pillars, two boxes",
       {"#############", "#           #", "#  #     #  #", "#   $  .    #", "#     @     #", "#   .  $    #",
        "#  #     #  #", "#           #", "#############"}},
      {"room and corridor, one box", roomWithCorridor(kSmallRoom, 3, 12)},
      {"room and corridor, two boxes", roomWithCorridor(kSmallRoomTwoBoxes, 3, 10)},
      {"room and long corridor, one box", roomWithCorridor(kSmallRoom, 8, 19)},
  };
  return rooms;
}

SearchGrid gridOf(const Board& level) {
  auto built = SearchGrid::build(level);
  EXPECT_TRUE(std::holds_alternative<SearchGrid>(built)) << std::get<std::string>(built);
  return std::get<SearchGrid>(std::move(built));
}

// The fewest moves that solve b, by breadth-first search over rules::Board positions.
std::optional<int> fewestMoves(const Board& b) {
  const auto key = [](const Board& x) {
    std::string k{static_cast<char>(x.player().row), static_cast<char>(x.player().column)};
    for (const Cell c : x.boxCells()) k += {static_cast<char>(c.row), static_cast<char>(c.column)};
    return k;
  };
  std::unordered_set<std::string> seen{key(b)};
  std::vector<Board> layer{b};
  for (int depth = 0; !layer.empty(); ++depth) {
    std::vector<Board> next;
    for (const Board& x : layer) {
      if (x.solved()) return depth;
      for (auto d : rules::kDirections) {
        Board y = x;
        if (y.apply(d) && seen.insert(key(y)).second) next.push_back(std::move(y));
      }
    }
    layer.swap(next);
  }
  return std::nullopt;
}

TEST(SearchGrid, NumbersTheCellsWhereABoxCanStandFirst) {
  for (const auto& room : roomyRooms()) {
    const Board level = Board::parse(room.rows);
    const SearchGrid grid = gridOf(level);
    ASSERT_GT(grid.size(), 64) << room.name;
    ASSERT_LE(grid.size(), 200) << room.name;
    ASSERT_LE(grid.boxCells(), 64) << room.name;
    // Row-major among the box cells and among the figure-only cells.
    const auto before = [](Cell a, Cell b) { return a.row < b.row || (a.row == b.row && a.column < b.column); };
    for (int i = 1; i < grid.size(); ++i)
      EXPECT_TRUE(i == grid.boxCells() || before(grid.cell(i - 1), grid.cell(i))) << room.name << " cell " << i;
    for (int i = 0; i < grid.size(); ++i) {
      const Cell c = grid.cell(i);
      EXPECT_EQ(grid.indexOf(c), i) << room.name;
      const bool boxCell = level.isTarget(c) || level.hasBox(c) || !grid.isDead(i);
      EXPECT_EQ(boxCell, i < grid.boxCells()) << room.name << " cell " << c.row << "," << c.column;
    }
    EXPECT_EQ(grid.stateOf(level), grid.start()) << room.name;
    EXPECT_EQ(grid.boardOf(grid.start()).rows(), level.rows()) << room.name;
  }
  // A room of at most 64 floor cells keeps its row-major numbering, every cell a box cell.
  const SearchGrid small = gridOf(Board::parse({"######", "#$ @ #", "# $..#", "#    #", "######"}));
  EXPECT_EQ(small.boxCells(), small.size());
  EXPECT_EQ(small.cell(0), (Cell{1, 1}));
  EXPECT_EQ(small.cell(4), (Cell{2, 1}));
  EXPECT_TRUE(small.isDead(0));
}

TEST(SearchGrid, RefusesOnlyWhatDoesNotFitWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string message;  // empty: searched
  } cases[] = {
      {"255 floor cells", openRoom(17, 15, "   @ $  . "), "the room has 255 floor cells; at most 254 are searched"},
      {"80 cells where a box can stand", openRoom(12, 10, "   @ $  . "),
       "the room has 120 floor cells, 80 of them where a box can stand; at most 64 cells where a box can stand are "
       "searched"},
      {"a spare box in a roomy room", openRoom(10, 8, "   @ $ $. "),
       "the room has 80 floor cells and 2 boxes for 1 targets; a room of more than 64 floor cells is searched only "
       "with one box for each target"},
      {"a spare box in a room of 64 cells", openRoom(8, 8, "   @ $ $."), ""},
      {"254 floor cells",
       [] {
         auto rows = roomWithCorridor(kSmallRoom, 7, 30);  // 252 floor cells, and two more below the room
         rows[6][1] = rows[6][2] = ' ';
         return rows;
       }(),
       ""},
  };
  for (const auto& c : cases) {
    const auto built = SearchGrid::build(Board::parse(c.rows));
    const auto* error = std::get_if<std::string>(&built);
    EXPECT_EQ(error ? *error : "", c.message) << c.name;
  }
  // Each search that builds on the grid says the same.
  const Board tooLarge = Board::parse(cases[1].rows);
  EXPECT_EQ(Solver::solve(tooLarge).status, SolveResult::Status::BadLevel);
  EXPECT_NE(HintTable::build(tooLarge, kTestBytes).message().find("where a box can stand"), std::string::npos);
}

// The grid's steps and pushes are the board's on random positions of roomy rooms, boxes
// pushed onto figure-only cells included.
TEST(SearchGrid, ItsRulesInARoomyRoomAreTheBoards) {
  std::mt19937 rng(17);
  int stranded = 0;
  for (const auto& room : roomyRooms()) {
    const Board level = Board::parse(room.rows);
    const SearchGrid grid = gridOf(level);
    for (int trial = 0; trial < 60; ++trial) {
      const Board b = testing::randomWalk(level, 80, rng);
      if (!grid.strandedBoxes(b).empty()) {
        ++stranded;
        EXPECT_FALSE(grid.stateOf(b)) << room.name;
        continue;
      }
      testing::expectGridRulesAreTheBoards(grid, b, room.name);
    }
  }
  EXPECT_GT(stranded, 0);  // the walks did reach the case
}

TEST(SearchGrid, ProofsInARoomyRoomAreTheFewestMovesOfAPlainSearch) {
  for (const auto& room : roomyRooms()) {
    const Board level = Board::parse(room.rows);
    const auto fewest = fewestMoves(level);
    ASSERT_TRUE(fewest) << room.name;
    for (const auto mode : {SolveMode::Auto, SolveMode::Forward, SolveMode::Backward}) {
      SolveLimits limits;
      limits.maxBytes = kTestBytes;
      limits.mode = mode;
      const auto r = Solver::solve(level, limits);
      ASSERT_EQ(r.status, SolveResult::Status::Solved) << room.name << " " << modeName(mode) << ": " << r.message;
      EXPECT_EQ(r.moves, *fewest) << room.name << " " << modeName(mode);
      Board b = level;
      ASSERT_TRUE(b.play(r.solution)) << room.name;
      EXPECT_TRUE(b.solved()) << room.name;
    }
    const auto table = HintTable::build(level, kTestBytes);
    ASSERT_TRUE(table.ready()) << room.name << ": " << table.message();
    EXPECT_EQ(table.lookup(level)->movesLeft, *fewest) << room.name;
  }
}

// From random positions the table's distance is the forward solver's, and a position with a
// box on a figure-only cell is lost for the hint, the solver and the deadlock check alike.
TEST(SearchGrid, HintsInARoomyRoomAreTheSolversAnswers) {
  std::mt19937 rng(23);
  for (const auto& room : roomyRooms()) {
    const Board level = Board::parse(room.rows);
    const SearchGrid grid = gridOf(level);
    auto table = std::make_shared<const HintTable>(HintTable::build(level, kTestBytes));
    ASSERT_TRUE(table->ready()) << room.name;
    Hint hint;
    hint.useTable(table);
    const Deadlock deadlock(level);
    for (int trial = 0; trial < 12; ++trial) {
      const Board b = testing::randomWalk(level, 40, rng);
      if (b.solved()) continue;
      SolveLimits limits;
      limits.maxBytes = kTestBytes;
      limits.mode = SolveMode::Forward;
      const auto r = Solver::solve(b, limits);
      const auto a = hint.ask(b);
      const auto stranded = grid.strandedBoxes(b);
      if (!stranded.empty()) {
        EXPECT_EQ(a.verdict, HintAnswer::Verdict::Unsolvable) << room.name;
        EXPECT_NE(r.status, SolveResult::Status::Solved) << room.name;
        const auto report = deadlock.check(b, table.get());
        EXPECT_TRUE(report.dead) << room.name;
        EXPECT_EQ(report.boxes, stranded) << room.name;
        continue;
      }
      const auto e = table->lookup(b);
      ASSERT_EQ(e.has_value(), r.status == SolveResult::Status::Solved) << room.name << ": " << r.message;
      if (!e) continue;
      EXPECT_EQ(e->movesLeft, r.moves) << room.name;
      EXPECT_EQ(a.verdict, HintAnswer::Verdict::Solvable) << room.name;
      EXPECT_EQ(a.movesLeft, r.moves) << room.name;
      EXPECT_FALSE(deadlock.check(b, table.get()).dead) << room.name;
    }
  }
}

TEST(SearchGrid, ABoxPushedOntoAFigureOnlyCellIsLostAndNamed) {
  const Board level = Board::parse(openRoom(10, 8, "   @ $  . "));
  Board b = level;
  ASSERT_TRUE(b.play("drrU"));
  Board lost = b;
  ASSERT_TRUE(lost.play("U"));  // onto the top wall's row, where no target lies
  const Cell box{1, 6};
  ASSERT_TRUE(lost.hasBox(box));

  auto table = std::make_shared<const HintTable>(HintTable::build(level, kTestBytes));
  ASSERT_TRUE(table->ready());
  Hint hint;
  for (const bool withTable : {false, true}) {
    if (withTable) hint.useTable(table);
    const auto a = hint.ask(lost);
    EXPECT_EQ(a.verdict, HintAnswer::Verdict::Unsolvable) << a.message;
    EXPECT_EQ(hint.undosToSolvable(lost, {{rules::Direction::Up, true}}), 1);
    const auto report = Deadlock(level).check(lost, withTable ? table.get() : nullptr);
    EXPECT_TRUE(report.dead);
    EXPECT_EQ(report.boxes, std::vector<Cell>{box});
  }
  // One push earlier the box still reaches the target.
  EXPECT_EQ(hint.ask(b).movesLeft, fewestMoves(b));
  EXPECT_FALSE(Deadlock(level).check(b, table.get()).dead);
}

}  // namespace
}  // namespace quillon::search
