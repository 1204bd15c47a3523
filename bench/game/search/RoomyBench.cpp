/** @file Rooms of more than 64 floor cells: the pair table each proof builds, the hint table and the proof of a few own
 * rooms. */
#include <string>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/search/HintTable.hpp"
#include "game/search/PairTable.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace {

using namespace quillon;

// Rooms of this benchmark's own, of 67 to 122 floor cells; room 0 is shipped level 745
// (the solver's hardest cramped level) for comparison.
std::vector<std::string> room(int which) {
  switch (which) {
    case 1:  // 67 floor cells, 3 boxes
      return {"###############", "#     #       #", "#  $  #  ..   #", "# ##    ###   #",
              "#  $  @  $ .  #", "#   ###       #", "#     #       #", "###############"};
    case 2:  // 99 floor cells, 4 boxes, a long hall
      return {"#####################", "#       #           #", "#  $  $ #   .  .    #", "#   ##      ###     #",
              "#  $  @  $  .  .    #", "#   ##  #           #", "#       #####       #", "#####################"};
    case 3:  // 122 floor cells, 2 boxes, winding corridors beside a small room
      return {"###########################", "#         #               #",  "#  $  .   # ############# #",
              "#   @     # #           # #", "#  $  .      # ######### # #", "#         # # #       # # #",
              "########### # # ##### # # #", "#           # #     # # # #",  "# ########### ####### # # #",
              "#                     #   #", "###########################"};
    default:
      return search::testing::shippedLevels()[744].rows;
  }
}

// The pair table every proof and every forward hint builds first: its bits are sized for the
// largest room, so a small room must not pay much for it.
void BM_PairTable(benchmark::State& state) {
  auto built = search::SearchGrid::build(rules::Board::parse(room(static_cast<int>(state.range(0)))));
  const auto* grid = std::get_if<search::SearchGrid>(&built);
  if (!grid) {
    state.SkipWithError(std::get<std::string>(built).c_str());
    return;
  }
  for (auto _ : state) {
    search::PairTable pairs(*grid);
    benchmark::DoNotOptimize(pairs.active());
  }
  state.SetLabel(std::to_string(grid->size()) + " floor cells, " + std::to_string(grid->boxCells()) + " box cells");
}
BENCHMARK(BM_PairTable)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The own rooms' hint table (built once per level in the game) and proof in auto mode.
void BM_RoomyHintTable(benchmark::State& state) {
  const auto board = rules::Board::parse(room(static_cast<int>(state.range(0))));
  std::string label;
  for (auto _ : state) {
    const auto t = search::HintTable::build(board, std::size_t{256} << 20);
    label = t.message();
    benchmark::DoNotOptimize(t.states());
  }
  state.SetLabel(label);
}
BENCHMARK(BM_RoomyHintTable)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_RoomySolve(benchmark::State& state) {
  const auto board = rules::Board::parse(room(static_cast<int>(state.range(0))));
  search::SolveResult r;
  for (auto _ : state) {
    r = search::Solver::solve(board);
    benchmark::DoNotOptimize(r.moves);
  }
  if (r.status != search::SolveResult::Status::Solved) state.SkipWithError(r.message.c_str());
  state.SetLabel(std::to_string(r.moves) + " moves, proved " + search::modeName(r.provedBy));
  state.counters["peak_MiB"] = static_cast<double>(r.peakBytes) / (1 << 20);
}
BENCHMARK(BM_RoomySolve)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
