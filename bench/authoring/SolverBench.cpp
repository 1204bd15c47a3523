/** @file Solver benchmark: time, search nodes per second and peak memory on our levels of 2 to 8 boxes, forward and
 * auto mode, and the backward search by position beside the one by box set. */
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <variant>

#include <benchmark/benchmark.h>

#include "authoring/PackPlan.hpp"
#include "game/core/LevelText.hpp"
#include "game/search/BackwardSearch.hpp"
#include "game/search/BoxSetSearch.hpp"
#include "game/search/Solver.hpp"

namespace {

using namespace quillon;

// The hardest level of each box count (by stored moves) in the committed packs: a fixed
// set as long as the packs do not change.
std::map<int, std::pair<int, std::vector<std::string>>> levelsByBoxes() {
  std::map<int, std::pair<int, std::vector<std::string>>> out;
  std::map<int, int> best;
  for (const auto& plan : authoring::packPlans()) {
    std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/assets/levels/" + plan.name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    const auto lines = rules::splitLines(text.str());
    for (int n = plan.firstLevel; n < plan.firstLevel + 150; ++n) {
      const auto block = rules::readLevelBlock(lines, n);
      const int boxes = block.board().boxCount();
      if (boxes < 2 || boxes > 8 || block.bestMove <= best[boxes]) continue;
      best[boxes] = block.bestMove;
      out[boxes] = {n, block.rows};
    }
  }
  return out;
}

void BM_Solve(benchmark::State& state) {
  static const auto levels = levelsByBoxes();
  const auto it = levels.find(static_cast<int>(state.range(0)));
  if (it == levels.end()) {
    state.SkipWithError("no level with this many boxes in assets/levels");
    return;
  }
  const auto board = rules::Board::parse(it->second.second);
  search::SolveLimits limits;
  limits.mode = static_cast<search::SolveMode>(state.range(1));
  search::SolveResult r;
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    r = search::Solver::solve(board, limits);
    nodes += r.generated;
    benchmark::DoNotOptimize(r.moves);
  }
  if (r.status != search::SolveResult::Status::Solved) state.SkipWithError(r.message.c_str());
  state.SetLabel("level " + std::to_string(it->second.first) + ", " + std::to_string(r.moves) + " moves, " +
                 search::modeName(limits.mode) + " mode, proved " + search::modeName(r.provedBy));
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["expanded"] = static_cast<double>(r.expanded);
  state.counters["peak_MiB"] = static_cast<double>(r.peakBytes) / (1 << 20);
}
// Second argument: the mode (0 forward, the old solver; 2 auto, what solve and verify use).
BENCHMARK(BM_Solve)->ArgsProduct({benchmark::CreateDenseRange(2, 8, 1), {0, 2}})->Unit(benchmark::kMillisecond);

// The map rows of these levels of the committed packs.
template <std::size_t N>
std::map<int, std::vector<std::string>> levelRows(const int (&levels)[N]) {
  std::map<int, std::vector<std::string>> rows;
  for (const auto& plan : authoring::packPlans()) {
    std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/assets/levels/" + plan.name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    const auto lines = rules::splitLines(text.str());
    for (const int n : levels)
      if (n >= plan.firstLevel && n < plan.firstLevel + 150) rows[n] = rules::readLevelBlock(lines, n).rows;
  }
  return rows;
}

// The levels whose proof took longest before the solver's assignment bound, fetched-ahead
// table and meeting searches (each over 2 s in auto mode on a loaded machine, or the last to
// fall under 1 s), then three that the growing backward search's meeting runs brought under
// 1 s, and the cramped ones that stayed over it longest, in forward mode (0) and auto mode (2).
void BM_SolveSlowest(benchmark::State& state) {
  static constexpr int kLevels[] = {341, 553, 573, 597, 619, 628, 667, 703, 714,
                                    726, 745, 495, 668, 712, 727, 735, 739};
  static const auto all = levelRows(kLevels);
  const int n = kLevels[state.range(0)];
  const auto board = rules::Board::parse(all.at(n));
  search::SolveLimits limits;
  limits.maxBytes = std::size_t{512} << 20;
  limits.mode = static_cast<search::SolveMode>(state.range(1));
  search::SolveResult r;
  for (auto _ : state) {
    r = search::Solver::solve(board, limits);
    benchmark::DoNotOptimize(r.moves);
  }
  if (r.status != search::SolveResult::Status::Solved) state.SkipWithError(r.message.c_str());
  state.SetLabel("level " + std::to_string(n) + ", " + std::to_string(r.moves) + " moves, " +
                 search::modeName(limits.mode) + " mode, proved " + search::modeName(r.provedBy));
  state.counters["expanded"] = static_cast<double>(r.expanded);
  state.counters["peak_MiB"] = static_cast<double>(r.peakBytes) / (1 << 20);
}
BENCHMARK(BM_SolveSlowest)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 16, 1), {0, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The backward search alone up to the start, by position (0, BackwardSearch, which the hint
// table and the generator use) and by box set (1, BoxSetSearch, which the solver uses), on the
// cramped levels it proves and the two largest, within 512 MiB.
void BM_BackwardSearch(benchmark::State& state) {
  static constexpr int kLevels[] = {573, 597, 668, 726, 735, 739, 745};
  static const auto all = levelRows(kLevels);
  const int n = kLevels[state.range(0)];
  auto built = search::SearchGrid::build(rules::Board::parse(all.at(n)));
  if (!std::holds_alternative<search::SearchGrid>(built)) {
    state.SkipWithError("the level's room cannot be searched");
    return;
  }
  const auto& grid = std::get<search::SearchGrid>(built);
  const std::size_t budget = std::size_t{512} << 20;
  std::size_t positions = 0, bytes = 0;
  int moves = 0;
  for (auto _ : state) {
    std::unique_ptr<search::BackwardLayers> back;
    if (state.range(1) == 0)
      back = std::make_unique<search::BackwardSearch>(grid, budget);
    else
      back = std::make_unique<search::BoxSetSearch>(grid, budget);
    benchmark::DoNotOptimize(back->runUntil(grid.start(), {}));
    moves = back->depth(grid.start());
    positions = back->states();
    bytes = back->bytes();
  }
  if (moves < 0) state.SkipWithError("the start was not reached");
  state.SetLabel("level " + std::to_string(n) + ", " + std::to_string(moves) + " moves, " +
                 (state.range(1) == 0 ? "by position" : "by box set"));
  state.counters["positions"] = static_cast<double>(positions);
  state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["bytes/position"] =
      static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(positions, 1));
}
BENCHMARK(BM_BackwardSearch)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
