/** @file The solver's rules against rules::Board, its answers against the best-move table, and its bound against exact
 * distances. */
#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>
#include <random>
#include <thread>
#include <variant>

#include <gtest/gtest.h>

#include "game/search/BackwardSearch.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/PathFinder.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"
#include "progress/OriginalLevelBestMove2.hpp"
#include "tests/game/search/ExactDepths.hpp"
#include "tests/game/search/GridRules.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;

SearchGrid gridOf(const Board& level) {
  auto built = SearchGrid::build(level);
  EXPECT_TRUE(std::holds_alternative<SearchGrid>(built));
  return std::get<SearchGrid>(std::move(built));
}

// Every step and every push the searches take, on many positions of real levels, is the
// step and the push rules::Board takes.
TEST(Solver, ItsStepsAndPushesAreTheBoardsOnRealLevels) {
  std::mt19937 rng(5);
  const auto& levels = testing::shippedLevels();
  for (int n = 1; n <= 750; n += 2) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const SearchGrid grid = gridOf(level);
    for (int trial = 0; trial < 4; ++trial)
      testing::expectGridRulesAreTheBoards(grid, testing::randomWalk(level, 50, rng), "level " + std::to_string(n));
  }
}

// Proved counts of a sample of real levels (the quick ones) in each mode equal the table the
// game scores against; a solution is replayed on the board.
TEST(Solver, SolvesASampleOfRealLevelsToTheBestMoveTable) {
  const auto& levels = testing::shippedLevels();
  for (int n = 1; n <= 600; n += 37) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    for (const auto mode : {SolveMode::Auto, SolveMode::Forward, SolveMode::Backward}) {
      SolveLimits limits;
      limits.maxBytes = std::size_t{16} << 20;
      limits.mode = mode;
      const auto r = Solver::solve(level, limits);
      if (r.status == SolveResult::Status::OutOfMemory) continue;  // not one of the quick ones in this mode
      ASSERT_EQ(r.status, SolveResult::Status::Solved) << "level " << n << " " << modeName(mode) << ": " << r.message;
      EXPECT_EQ(r.moves, kOriginalLevelBestMove2[static_cast<std::size_t>(n - 1)])
          << "level " << n << " " << modeName(mode);
      if (mode != SolveMode::Auto) {
        EXPECT_EQ(r.provedBy, mode) << "level " << n;
      }
      Board b = level;
      ASSERT_TRUE(b.play(r.solution)) << "level " << n;
      EXPECT_TRUE(b.solved()) << "level " << n;
    }
  }
}

// An overestimating bound would make A* return longer solutions still called shortest: the
// bound never passes the exact distance, and A*'s count equals it, on many positions.
TEST(Solver, ItsBoundNeverOverestimatesAndItsCountIsTheExactDistance) {
  std::mt19937 rng(11);
  const auto& levels = testing::shippedLevels();
  int compared = 0;
  for (int n = 1; n <= 300; n += 5) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    const auto table = HintTable::build(level, std::size_t{32} << 20);
    if (!table.ready()) continue;
    const SearchGrid grid = gridOf(level);
    for (int trial = 0; trial < 8; ++trial) {
      const Board b = testing::randomWalk(level, 25, rng);
      const auto e = table.lookup(b);
      if (!e || b.solved()) continue;
      EXPECT_LE(grid.lowerBound(grid.stateOf(b)->boxes), e->movesLeft) << "level " << n;
      EXPECT_LE(grid.walkingBound(*grid.stateOf(b)), e->movesLeft) << "level " << n;
      const auto r = Solver::solve(b);
      ASSERT_EQ(r.status, SolveResult::Status::Solved) << "level " << n;
      EXPECT_EQ(r.moves, e->movesLeft) << "level " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

// The bound is the cheapest assignment of targets to distinct boxes: compared with every
// assignment tried one by one, on box sets of random play on real levels (a greedy or a
// half-finished assignment gives more, and A* would then pass over the shortest solution).
TEST(Solver, ItsBoundIsTheCheapestAssignmentOfTargetsToBoxes) {
  std::mt19937 rng(3);
  const auto& levels = testing::shippedLevels();
  int compared = 0;
  for (int n = 3; n <= 750; n += 11) {
    const Board level = levels[static_cast<std::size_t>(n - 1)].board();
    if (level.boxCount() > 7) continue;
    const SearchGrid grid = gridOf(level);
    std::vector<int> targets;
    for (std::uint64_t t = grid.targets(); t; t &= t - 1) targets.push_back(std::countr_zero(t));
    for (int trial = 0; trial < 6; ++trial) {
      const auto s = grid.stateOf(testing::randomWalk(level, 200, rng));
      ASSERT_TRUE(s);
      std::vector<int> boxes;
      for (std::uint64_t b = s->boxes; b; b &= b - 1) boxes.push_back(std::countr_zero(b));
      int best = SearchGrid::kFar;
      do {
        int sum = 0;
        for (std::size_t i = 0; i < targets.size(); ++i) sum += grid.pushDistance(boxes[i], targets[i]);
        best = std::min(best, sum);
      } while (std::next_permutation(boxes.begin(), boxes.end()));
      EXPECT_EQ(std::min(grid.lowerBound(s->boxes), int{SearchGrid::kFar}), best) << "level " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// Hand-made rooms: the bound in pushes and the proved count in moves. In the last room every
// target can be reached by some box, but the two boxes on the top row can only ever reach the
// same one: no assignment exists, so the bound calls it lost at once and the solver agrees.
// A spare box costs nothing: the one target takes the nearest box.
TEST(Solver, TheAssignmentBoundOnHandMadeRooms) {
  struct Case {
    std::vector<std::string> rows;
    int bound;
    SolveResult::Status status;
    int moves;
  };
  const auto solved = SolveResult::Status::Solved;
  const std::vector<Case> cases{
      {{"#######", "#.$ $.#", "#  @  #", "#######"}, 2, solved, 4},
      {{"#######", "#.$ $ #", "#  @  #", "#######"}, 1, solved, 2},
      {{"#########", "#.$  $  #", "#       #", "#  $ .. #", "#   @   #", "#########"},
       SearchGrid::kFar,
       SolveResult::Status::Unsolvable,
       0},
  };
  for (const auto& c : cases) {
    const Board b = Board::parse(c.rows);
    const SearchGrid grid = gridOf(b);
    EXPECT_EQ(std::min(grid.lowerBound(grid.start().boxes), int{SearchGrid::kFar}), c.bound) << c.rows[1];
    for (const auto mode : {SolveMode::Forward, SolveMode::Auto}) {
      SolveLimits limits;
      limits.mode = mode;
      const auto r = Solver::solve(b, limits);
      EXPECT_EQ(r.status, c.status) << c.rows[1] << ": " << r.message;
      EXPECT_EQ(r.moves, c.moves) << c.rows[1];
    }
  }
}

// The walking bound: the moves of the box that needs most, walks counted, with the other
// boxes taken away. Where the figure must walk far to a lone box it is the exact count and
// the pushes alone say far less; with two boxes it is one box's share, never the sum; with a
// spare box no box has to reach a target and it says nothing.
TEST(Solver, TheWalkingBoundOnHandMadeRooms) {
  struct Case {
    std::vector<std::string> rows;
    int pushes;
    int walking;
    int moves;
  };
  const std::vector<Case> cases{
      {{"#######", "#@ $ .#", "#######"}, 2, 3, 3},
      {{"########", "#@     #", "###### #", "#. $   #", "########"}, 2, 11, 11},
      {{"#######", "#.$ $.#", "#  @  #", "#######"}, 2, 2, 4},
      {{"#######", "#.$ $ #", "#  @  #", "#######"}, 1, 0, 2},
  };
  for (const auto& c : cases) {
    const Board b = Board::parse(c.rows);
    const SearchGrid grid = gridOf(b);
    EXPECT_EQ(grid.lowerBound(grid.start().boxes), c.pushes) << c.rows[1];
    EXPECT_EQ(grid.walkingBound(grid.start()), c.walking) << c.rows[1];
    for (const auto mode : {SolveMode::Forward, SolveMode::Auto}) {
      SolveLimits limits;
      limits.mode = mode;
      const auto r = Solver::solve(b, limits);
      ASSERT_EQ(r.status, SolveResult::Status::Solved) << c.rows[1] << ": " << r.message;
      EXPECT_EQ(r.moves, c.moves) << c.rows[1];
    }
  }
}

// A width by height room with walls at random (`wallPercent` of the inner cells) and `boxes`
// boxes and targets, or nothing when they did not fit.
std::optional<std::vector<std::string>> randomRoom(std::mt19937& rng, int boxes, int width = 5, int height = 5,
                                                   int wallPercent = 18) {
  std::vector<std::string> rows(static_cast<std::size_t>(height + 2),
                                std::string(static_cast<std::size_t>(width + 2), '#'));
  std::uniform_int_distribution<int> row(1, height), column(1, width), wall(0, 99);
  for (int r = 1; r <= height; ++r)
    for (int c = 1; c <= width; ++c)
      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = wall(rng) < wallPercent ? '#' : ' ';
  auto place = [&](char ch) {
    for (int tries = 0; tries < 50; ++tries) {
      char& cell = rows[static_cast<std::size_t>(row(rng))][static_cast<std::size_t>(column(rng))];
      if (cell == ' ') {
        cell = ch;
        return true;
      }
    }
    return false;
  };
  bool ok = place('@');
  for (int i = 0; i < boxes && ok; ++i) ok = place('$') && place('.');
  if (!ok) return std::nullopt;
  return rows;
}

// Small random rooms, searched whole backwards: the bounds never pass the exact distance of
// any solvable position and never call one lost, and every mode proves the exact count from
// a sample of positions (or "unsolvable" from a lost one), as the plain breadth-first search
// gives it. The later rooms are long and walled like mazes, so that most of a solution is
// walking.
TEST(Solver, OnSmallRandomRoomsEveryModeGivesTheExactCount) {
  std::mt19937 rng(17);
  int rooms = 0, lost = 0, solved = 0;
  for (int trial = 0; trial < 320; ++trial) {
    const auto room = trial < 240 ? randomRoom(rng, 2 + trial % 2) : randomRoom(rng, 1 + trial % 2, 10, 4, 30);
    if (!room) continue;
    const std::vector<std::string>& rows = *room;
    const Board level = Board::parse(rows);
    auto built = SearchGrid::build(level);
    if (!std::holds_alternative<SearchGrid>(built)) continue;
    const SearchGrid grid = std::get<SearchGrid>(std::move(built));
    BackwardSearch exact(grid, std::size_t{64} << 20);
    exact.run();
    ASSERT_TRUE(exact.complete());
    ++rooms;
    for (int d = 0; d <= exact.maxDepth(); ++d)
      for (const State s : exact.layer(d, SIZE_MAX)) {
        ASSERT_LE(grid.lowerBound(s.boxes), d) << rows[1];
        ASSERT_LE(grid.walkingBound(s), d) << rows[1];
      }
    // Random play from the start reaches solvable and lost positions alike.
    for (int walk = 0; walk < 3; ++walk) {
      const Board b = testing::randomWalk(level, 12 * walk, rng);
      if (b.solved()) continue;
      const int want = exact.depth(*grid.stateOf(b));
      // Auto mode three times, with its short runs cut so that it goes on to the growing
      // backward search and meets it early by a long forward run, once by runs too short to
      // meet it, and once with forward runs towards it from its eighth state on.
      for (int variant = 0; variant < 5; ++variant) {
        const SolveMode mode = variant == 0 ? SolveMode::Forward : variant == 1 ? SolveMode::Backward : SolveMode::Auto;
        SolveLimits limits;
        limits.maxBytes = std::size_t{2} << 20;
        limits.mode = mode;
        limits.autoForwardExpanded = 3;
        limits.autoMeetExpanded = variant >= 3 ? 3 : 100000;
        limits.autoMeetFrom = 64;
        if (variant == 4) {
          limits.autoGrowthFrom = 8;
          limits.autoGrowthShare = 1;
        }
        const auto r = Solver::solve(b, limits);
        if (want < 0) {
          EXPECT_EQ(r.status, SolveResult::Status::Unsolvable) << modeName(mode) << " " << r.message;
          lost += mode == SolveMode::Forward;
          continue;
        }
        ASSERT_EQ(r.status, SolveResult::Status::Solved) << modeName(mode) << " " << r.message;
        EXPECT_EQ(r.moves, want) << modeName(mode);
        Board replay = b;
        ASSERT_TRUE(replay.play(r.solution));
        EXPECT_TRUE(replay.solved());
        solved += mode == SolveMode::Forward;
      }
    }
  }
  EXPECT_GT(rooms, 40);
  EXPECT_GT(lost, 5);
  EXPECT_GT(solved, 20);
}

// The backward search's depths checked state by state in small random rooms, against the
// forward steps alone: a solved position is at 0, any other at one more than the nearest
// position one step on, or unreached when no step leads to a reached one. Only exact
// distances meet all three, so a walk or pull the search leaves out, or a depth off by one,
// shows here, in a room searched whole and in one paused part way.
TEST(Solver, TheBackwardSearchsDepthsAreTheExactDistancesOfEveryPosition) {
  std::mt19937 rng(23);
  int rooms = 0, cut = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const auto room = randomRoom(rng, 2 + trial % 2);
    if (!room) continue;
    auto built = SearchGrid::build(Board::parse(*room));
    if (!std::holds_alternative<SearchGrid>(built)) continue;
    const SearchGrid grid = std::get<SearchGrid>(std::move(built));
    std::size_t all = 0;
    for (const bool whole : {true, false}) {
      // Cut short the way the auto mode's tries meet it: paused inside a layer, a third in.
      BackwardSearch back(grid, std::size_t{64} << 20);
      if (whole)
        back.runAll();
      else if (back.runSlice(all / 3))
        continue;
      ASSERT_EQ(back.complete(), whole) << (*room)[1];
      if (whole) all = back.states();
      cut += !whole;
      rooms += whole;
      testing::expectExactDepths(grid, back, whole, (*room)[1]);
    }
  }
  EXPECT_GT(rooms, 20);
  EXPECT_GT(cut, 20);
}

// A stop request ends a proof in every mode with "stopped", never a false "unsolvable", and
// the hint then knows nothing; a request while a long proof runs ends it too.
TEST(Solver, AStopRequestEndsTheProofWithStopped) {
  const auto& levels = testing::shippedLevels();
  const Board hard = levels[596].board();  // level 597: seconds of search in every mode
  engine::StopSource source;
  source.request_stop();
  for (const auto mode : {SolveMode::Forward, SolveMode::Backward, SolveMode::Auto}) {
    SolveLimits limits;
    limits.mode = mode;
    limits.stop = source.get_token();
    for (const Board& b : {hard, levels[0].board()}) {
      const auto r = Solver::solve(b, limits);
      EXPECT_EQ(r.status, SolveResult::Status::Stopped) << modeName(mode);
      EXPECT_NE(r.message.find("stopped"), std::string::npos) << r.message;
      EXPECT_TRUE(r.solution.empty());
    }
  }
  const Hint hint;
  const auto a = hint.ask(hard, source.get_token());
  EXPECT_EQ(a.verdict, HintAnswer::Verdict::Unknown) << a.message;

  engine::StopSource later;
  SolveResult r;
  std::thread proof([&] {
    SolveLimits limits;
    limits.mode = SolveMode::Forward;
    limits.stop = later.get_token();
    r = Solver::solve(hard, limits);
  });
  later.request_stop();
  proof.join();
  EXPECT_EQ(r.status, SolveResult::Status::Stopped) << r.message;
}

}  // namespace
}  // namespace quillon::search
