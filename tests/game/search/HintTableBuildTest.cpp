/** @file The hint table built in slices: the same table as the one-piece build whatever the slice, and stops mid-slice.
 */
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include <gtest/gtest.h>

#include "engine/ThreadTeam.hpp"
#include "game/search/BackwardSearch.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/HintTableBuild.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::search {
namespace {

using rules::Board;

constexpr std::size_t kBytes = std::size_t{64} << 20;
constexpr std::size_t kSlices[] = {1, 7, 1000};

// Everything a finished search holds: each layer's states in slot order (so the table's
// layout too), the partial layer after a stop included.
struct Outcome {
  bool complete = false;
  bool cancelled = false;
  int maxDepth = 0;
  std::size_t states = 0;
  std::size_t bytes = 0;
  std::vector<std::size_t> layerSizes;
  std::vector<std::vector<State>> layers;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome outcomeOf(const BackwardSearch& s) {
  Outcome o{s.complete(), s.cancelled(), s.maxDepth(), s.states(), s.bytes(), s.layerSizes(), {}};
  for (int d = 0; d <= s.maxDepth() + 1; ++d) o.layers.push_back(s.layer(d, o.states));
  return o;
}

SearchGrid gridOf(const Board& level) {
  auto built = SearchGrid::build(level);
  EXPECT_TRUE(std::holds_alternative<SearchGrid>(built));
  return std::get<SearchGrid>(std::move(built));
}

Outcome onePiece(const SearchGrid& grid, std::size_t bytes) {
  BackwardSearch s(grid, bytes);
  s.runAll();
  return outcomeOf(s);
}

// Slices of `nodes` until the search says it is over; `calls` counts them. Each position
// expanded adds at most 8 (four walks, four pulls), the first call the solved ones too, so a
// call that adds more did not keep to its slice.
Outcome sliced(const SearchGrid& grid, std::size_t bytes, std::size_t nodes, std::size_t& calls) {
  BackwardSearch s(grid, bytes);
  calls = 0;
  for (bool over = false; !over; ++calls) {
    const std::size_t before = s.states();
    over = s.runSlice(nodes);
    EXPECT_LE(s.states() - before, 8 * nodes + (calls == 0 ? 64 : 0)) << "call " << calls;
  }
  EXPECT_TRUE(s.runSlice(nodes)) << "a finished search stays finished";
  return outcomeOf(s);
}

// A table's message less the time its build took.
std::string withoutTime(const std::string& message) { return message.substr(0, message.find(", built in")); }

struct Level {
  std::string name;
  Board board;
};

std::vector<Level> levels() {
  std::vector<Level> out{
      {"one box", Board::parse({"#####", "#@  #", "# $ #", "#  .#", "#####"})},
      {"three boxes", Board::parse({"#########", "#@ $  . #", "# $  .  #", "#  $  . #", "#########"})},
      {"a wall in the room", Board::parse({"#######", "#.  # #", "# $$  #", "#. #@ #", "#######"})},
  };
  // Level 659's room has too many states to number within the budget, so its table is a
  // hash that grows during the build; the others are arrays over their rooms' numbers.
  for (int n : {1, 151, 220, 348, 659})
    out.push_back({"level " + std::to_string(n), testing::shippedLevels()[n - 1].board()});
  return out;
}

TEST(HintTableBuild, SlicesOfAnySizeBuildTheOnePieceTable) {
  for (const auto& level : levels()) {
    const SearchGrid grid = gridOf(level.board);
    const Outcome whole = onePiece(grid, kBytes);
    ASSERT_TRUE(whole.complete) << level.name;
    // A budget an eighth of what the full table's positions take in hash slots (a room held
    // as an array may take less than that whole) gives up part way: the kept layers and the
    // partial one must match as well.
    for (const std::size_t bytes : {kBytes, whole.states * 12 / 8}) {
      const Outcome reference = bytes == kBytes ? whole : onePiece(grid, bytes);
      if (bytes != kBytes) {
        EXPECT_FALSE(reference.complete) << level.name << " gives up in " << bytes << " bytes";
      }
      for (const std::size_t nodes : kSlices) {
        SCOPED_TRACE(level.name + ", budget " + std::to_string(bytes) + ", slices of " + std::to_string(nodes));
        std::size_t calls = 0;
        const Outcome parts = sliced(grid, bytes, nodes, calls);
        EXPECT_TRUE(parts == reference) << parts.states << " positions against " << reference.states;
        // The solved positions (layer 0) come in with the first call, outside its slice.
        EXPECT_GE(calls * nodes * 8 + reference.layerSizes.front(), reference.states)
            << "fewer calls than the slices need";
      }
    }
  }
}

// A hash table grows segment by segment: in slices of 7 positions (at most 56 new states a
// call) it grows between slices many times, no call grows it by half or more (a whole
// rehash doubles it in one call), and the table is still the one-piece build's.
TEST(HintTableBuild, TheTableGrowsBetweenSlicesAndStaysTheOnePieceTable) {
  const SearchGrid grid = gridOf(testing::shippedLevels()[658].board());
  const Outcome whole = onePiece(grid, kBytes);
  BackwardSearch s(grid, kBytes);
  int growths = 0;
  for (bool over = false; !over;) {
    const std::size_t before = s.bytes();
    over = s.runSlice(7);
    if (s.bytes() <= before) continue;  // the first call halves the slots: keyed by number
    ++growths;
    EXPECT_LT(s.bytes() - before, before / 2) << "after " << s.states() << " positions";
  }
  EXPECT_GT(growths, 100);
  EXPECT_TRUE(outcomeOf(s) == whole);
}

TEST(HintTableBuild, TheSlicedTableAnswersAsTheOnePieceTable) {
  std::mt19937 rng(5);
  for (const auto& level : levels()) {
    const HintTable whole = HintTable::build(level.board, kBytes);
    HintTableBuild build(level.board, kBytes);
    while (!build.advance(1000)) {
    }
    EXPECT_TRUE(build.done());
    const HintTable parts = build.take();
    EXPECT_EQ(parts.status(), whole.status()) << level.name;
    EXPECT_EQ(withoutTime(parts.message()), withoutTime(whole.message())) << level.name;
    EXPECT_EQ(parts.states(), whole.states()) << level.name;
    EXPECT_EQ(parts.bytes(), whole.bytes()) << level.name;
    EXPECT_EQ(parts.finishedDepth(), whole.finishedDepth()) << level.name;
    for (int trial = 0; trial < 20; ++trial) {
      const Board now = testing::randomWalk(level.board, 25, rng);
      const auto a = parts.lookup(now), b = whole.lookup(now);
      ASSERT_EQ(a.has_value(), b.has_value()) << level.name;
      if (!a) continue;
      EXPECT_EQ(a->movesLeft, b->movesLeft) << level.name;
      EXPECT_EQ(a->next.has_value(), b->next.has_value()) << level.name;
      if (a->next && b->next) {
        EXPECT_EQ(a->next->direction, b->next->direction) << level.name;
      }
    }
  }
}

// A build with threads asks for a team once its layers grow wide, not before, and a call
// with kWhole on a thread expands them on the team offered: the table is the one-piece one.
// A level whose table stays small never asks.
TEST(HintTableBuild, AWideBuildAsksForATeamAndBuildsTheSameTableOnIt) {
  const Board level = testing::shippedLevels()[738].board();  // level 739: 4 million positions
  const HintTable whole = HintTable::build(level, kBytes);
  ASSERT_TRUE(whole.ready()) << whole.message();
  auto build = std::make_shared<HintTableBuild>(level, kBytes, 3);
  EXPECT_FALSE(build->wantsTeam());
  for (int i = 0; i < 80; ++i) ASSERT_FALSE(build->advance(1000));  // past kTeamFrom
  EXPECT_FALSE(build->wantsTeam()) << "a bounded call never asks: only a thread's whole run uses a team";
  auto team = std::make_shared<engine::ThreadTeam>(3);
  std::thread worker([build] { EXPECT_TRUE(build->advance(HintTableBuild::kWhole)); });
  while (!build->wantsTeam() && !build->done()) std::this_thread::yield();
  {
    const HintTableBuild::Pause held(build);  // the build's counts are read only while it waits
    EXPECT_GE(build->states(), HintTableBuild::kTeamFrom) << "asked for a team early";
  }
  build->offerTeam(team);
  worker.join();
  EXPECT_FALSE(build->wantsTeam());
  EXPECT_GT(team->jobs(), 10u) << "the team offered was not used";
  const HintTable split = build->take();
  ASSERT_TRUE(split.ready()) << split.message();
  EXPECT_EQ(split.states(), whole.states());
  EXPECT_EQ(split.finishedDepth(), whole.finishedDepth());
  std::mt19937 rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    const Board now = testing::randomWalk(level, 1 + trial % 40, rng);
    const auto a = split.lookup(now), b = whole.lookup(now);
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
      EXPECT_EQ(a->movesLeft, b->movesLeft);
    }
  }
  HintTableBuild small(testing::shippedLevels()[0].board(), kBytes, 3);
  EXPECT_TRUE(small.advance(HintTableBuild::kWhole));
  EXPECT_FALSE(small.wantsTeam());
}

// A table that fills its budget keeps seven eighths of it at most, so that the forward
// search answering the positions it lacks has the last eighth (Hint::searchBytes).
TEST(HintTableBuild, ATableThatGivesUpLeavesAQuarterOfItsBudget) {
  // Tables of some tens of MiB: a smaller one's first blocks take a fair part of its budget.
  for (int n : {735, 745}) {
    const Board level = testing::shippedLevels()[static_cast<std::size_t>(n - 1)].board();
    const HintTable whole = HintTable::build(level, kBytes);
    ASSERT_TRUE(whole.ready()) << "level " << n << ": " << whole.message();
    const std::size_t budget = whole.bytes();  // the whole table in seven eighths of it does not fit
    auto cut = std::make_shared<const HintTable>(HintTable::build(level, budget));
    EXPECT_EQ(cut->status(), HintTable::Status::OverBudget) << "level " << n << ": " << cut->message();
    EXPECT_LE(cut->bytes(), budget / 8 * 7) << "level " << n;
    EXPECT_GT(cut->finishedDepth(), 0) << "level " << n;
    Hint hint(budget);
    hint.useTable(cut);
    EXPECT_GE(hint.searchBytes(), budget / 8) << "level " << n;
  }
}

TEST(HintTableBuild, ALevelWithoutATableIsDoneAtOnce) {
  HintTableBuild build(Board::parse({"#####", "#@$. ", "#####"}), kBytes);
  EXPECT_TRUE(build.done());
  EXPECT_TRUE(build.advance(1));
  const HintTable t = build.take();
  EXPECT_EQ(t.status(), HintTable::Status::NotSearchable);
  EXPECT_FALSE(t.message().empty());
}

// The stop is looked at every 4096 positions of a layer, counted across slices, and at each
// layer's end: a stop asked for ends the build within a few slices, part way through one,
// and the cancelled table keeps nothing.
TEST(HintTableBuild, AStopEndsTheBuildWithinAFewSlicesAndKeepsNothing) {
  struct Case {
    const char* name;
    Board level;
    std::size_t before;  // slices of 1000 before the stop
  };
  const Case cases[] = {
      {"level 701, wide layers", testing::shippedLevels()[700].board(), 50},
      {"three boxes, narrow layers", Board::parse({"#########", "#@ $  . #", "# $  .  #", "#  $  . #", "#########"}),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HintTableBuild build(c.level, kBytes);
    for (std::size_t i = 0; i < c.before; ++i) ASSERT_FALSE(build.advance(1000)) << "slice " << i;
    engine::StopSource stop;
    stop.request_stop();
    std::size_t calls = 1;
    while (!build.advance(1000, stop.get_token())) ++calls;
    EXPECT_LE(calls, 6u) << "a check falls within every 4096 positions of a layer";
    const HintTable t = build.take();
    EXPECT_EQ(t.status(), HintTable::Status::Cancelled) << t.message();
    EXPECT_EQ(t.bytes(), 0u);
    EXPECT_FALSE(t.lookup(c.level));
    EXPECT_FALSE(t.partialLookup(c.level));
  }
}

}  // namespace
}  // namespace quillon::search
