/** @file Push-path benchmark: every box of every shipped start position to a few goal cells; mean and slowest call. */
#include <algorithm>
#include <chrono>
#include <random>

#include <benchmark/benchmark.h>

#include "game/search/PathFinder.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace {

using namespace quillon;

// Walks the whole level set once per iteration, timing each push search on its own clock for the
// slowest call, while the benchmark's timer covers the full sweep, goal drawing included. The
// counts and the slowest call carry over from one iteration to the next.
void BM_PushPathAllStarts(benchmark::State& state) {
  const auto& levels = search::testing::shippedLevels();
  double slowest = 0;
  int slowestLevel = 0;
  std::uint64_t calls = 0, found = 0;
  for (auto _ : state) {
    // Seeded anew in each iteration, so every sweep asks for the same goals and the iterations
    // stay comparable.
    std::mt19937 rng(42);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const auto board = levels[i].board();
      std::uniform_int_distribution<int> row(0, board.height() - 1), column(0, board.width() - 1);
      for (const auto box : board.boxCells()) {
        for (int g = 0; g < 4; ++g) {
          // Braces evaluate left to right, so the row is drawn before the column and the sequence
          // is repeatable.
          rules::Cell goal{row(rng), column(rng)};
          while (board.isWall(goal)) goal = {row(rng), column(rng)};
          const auto t0 = std::chrono::steady_clock::now();
          const auto path = search::PathFinder::push(board, box, goal);
          const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
          benchmark::DoNotOptimize(path);
          ++calls;
          found += path.has_value();
          if (ms > slowest) {
            slowest = ms;
            // Levels count from 1: index 0 is level 1.
            slowestLevel = static_cast<int>(i) + 1;
          }
        }
      }
    }
  }
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["found"] = static_cast<double>(found);
  // The rate is calls over time, inverted to seconds per call: 1000 calls in 0.02 s give 0.00002.
  state.counters["per_call_us"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["slowest_ms"] = slowest;
  state.SetLabel("slowest on level " + std::to_string(slowestLevel));
}
BENCHMARK(BM_PushPathAllStarts)->Unit(benchmark::kMillisecond);

}  // namespace
