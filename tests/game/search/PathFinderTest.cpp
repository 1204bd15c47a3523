/** @file Walks and push paths: hand cases, and fewest moves against a plain breadth-first search on real levels. */
#include <cctype>
#include <random>

#include <gtest/gtest.h>

#include "game/search/PathFinder.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using rules::Cell;

// Fewest moves that bring the box from `box` to `goal`, by breadth-first search over every
// (box cell, figure cell) pair with each step costing one: slow, obviously right.
int oracle(const Board& board, Cell box, Cell goal) {
  const int w = board.width(), n = w * board.height();
  const auto at = [w](Cell c) { return c.row * w + c.column; };
  const auto open = [&](Cell c) { return board.inside(c) && !board.isWall(c) && (!board.hasBox(c) || c == box); };
  std::vector<int> dist(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), -1);
  std::vector<std::pair<Cell, Cell>> queue{{box, board.player()}};
  dist[static_cast<std::size_t>(at(box) * n + at(board.player()))] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto [b, f] = queue[head];
    const int d = dist[static_cast<std::size_t>(at(b) * n + at(f))];
    if (b == goal) return d;
    for (auto dir : rules::kDirections) {
      const Cell nf = f.moved(dir);
      if (!open(nf)) continue;
      Cell nb = b;
      if (nf == b) {
        nb = b.moved(dir);
        if (!open(nb)) continue;
      }
      auto& slot = dist[static_cast<std::size_t>(at(nb) * n + at(nf))];
      if (slot >= 0) continue;
      slot = d + 1;
      queue.push_back({nb, nf});
    }
  }
  return -1;
}

// Plays a path on a copy of the board, checking that each letter's case says what the
// rules do (upper case exactly for a push).
Board replay(Board b, const std::string& path) {
  for (char letter : path) {
    const auto step = b.apply(*rules::directionFromSolutionLetter(letter));
    EXPECT_TRUE(step) << "blocked at '" << letter << "' of " << path;
    if (!step) break;
    EXPECT_EQ(step->push, std::isupper(static_cast<unsigned char>(letter)) != 0) << path;
  }
  return b;
}

TEST(PathFinder, WalksTheShortestWayOrSaysItCannot) {
  const auto board = Board::parse({"#######", "#@ #  #", "#  $  #", "## #$##", "#  #  #", "#######"});
  struct Case {
    Cell goal;
    std::optional<std::size_t> length;
  } cases[] = {
      {{1, 1}, 0},             // already there
      {{2, 2}, 2},             // two steps
      {{4, 1}, 5},             // down through the gap
      {{1, 4}, std::nullopt},  // behind the box: only a push would open it
      {{0, 0}, std::nullopt},  // a wall
      {{2, 3}, std::nullopt},  // a box
      {{9, 9}, std::nullopt},  // off the map
  };
  for (const auto& c : cases) {
    const auto path = PathFinder::walk(board, c.goal);
    ASSERT_EQ(path.has_value(), c.length.has_value()) << c.goal.row << "," << c.goal.column;
    if (!path) continue;
    EXPECT_EQ(path->size(), *c.length);
    const Board after = replay(board, *path);
    EXPECT_EQ(after.player(), c.goal);
    EXPECT_EQ(after.boxCells(), board.boxCells());
  }
}

TEST(PathFinder, PushesWithTheFewestMovesNotTheFewestPushes) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Cell box, goal;
    int moves;  // -1: no path
  } cases[] = {
      {"straight", {"######", "#@$  #", "######"}, {1, 2}, {1, 4}, 2},
      {"round the box first", {"#####", "#   #", "# $ #", "# @ #", "#####"}, {2, 2}, {3, 2}, 5},
      {"into a corner is fine", {"#####", "#@  #", "# $ #", "#   #", "#####"}, {2, 2}, {3, 3}, 5},
      {"not out of a corner", {"#####", "#$  #", "#  @#", "#####"}, {1, 1}, {1, 3}, -1},
      {"another box in the way", {"#######", "#@$ $ #", "#######"}, {1, 2}, {1, 5}, -1},
      {"already there", {"#####", "#@$ #", "#####"}, {1, 2}, {1, 2}, 0},
      {"goal holds a box", {"#######", "#@$ $ #", "#######"}, {1, 2}, {1, 4}, -1},
      {"not a box", {"#####", "#@  #", "#####"}, {1, 2}, {1, 3}, -1},
  };
  for (const auto& c : cases) {
    const auto board = Board::parse(c.rows);
    const auto path = PathFinder::push(board, c.box, c.goal);
    ASSERT_EQ(path.has_value(), c.moves >= 0) << c.name;
    if (!path) continue;
    EXPECT_EQ(static_cast<int>(path->size()), c.moves) << c.name << ": " << *path;
    EXPECT_TRUE(replay(board, *path).hasBox(c.goal)) << c.name;
  }
}

TEST(PathFinder, PushPathsOnRealLevelsAreShortestAndMoveOnlyTheirBox) {
  std::mt19937 rng(1234);
  const auto& levels = testing::shippedLevels();
  int found = 0;
  for (int n = 1; n <= 750; ++n) {
    const Board board = testing::randomWalk(levels[static_cast<std::size_t>(n - 1)].board(), 40, rng);
    const auto boxes = board.boxCells();
    std::uniform_int_distribution<int> row(0, board.height() - 1), column(0, board.width() - 1);
    const Cell box = boxes[std::uniform_int_distribution<std::size_t>(0, boxes.size() - 1)(rng)];
    Cell goal{row(rng), column(rng)};
    while (board.isWall(goal)) goal = {row(rng), column(rng)};
    const auto path = PathFinder::push(board, box, goal);
    const int best = board.isWall(goal) || (board.hasBox(goal) && !(goal == box)) ? -1 : oracle(board, box, goal);
    ASSERT_EQ(path.has_value(), best >= 0) << "level " << n;
    if (!path) continue;
    ++found;
    EXPECT_EQ(static_cast<int>(path->size()), best) << "level " << n << ": " << *path;
    const Board after = replay(board, *path);
    auto expected = board.boxCells();
    std::erase(expected, box);
    expected.push_back(goal);
    auto got = after.boxCells();
    std::sort(expected.begin(), expected.end(),
              [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    EXPECT_EQ(got, expected) << "level " << n;
  }
  EXPECT_GT(found, 0);  // the sample must hold real paths, not only refusals
}

}  // namespace
}  // namespace quillon::search
