/** @file Deadlock warning benchmark: preparing a level's checks, and the check after each push of random play. */
#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "game/search/Deadlock.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Every shipped level: the checks are prepared as the level starts (on the frame that builds
// the board), then 200 random steps each are checked as the game checks after every step.
// The warning must stay well under a millisecond a step; the preparation is a one-off.
void BM_DeadlockWarning(benchmark::State& state) {
  const auto& levels = search::testing::shippedLevels();
  double buildMax = 0, checkMax = 0, checkSum = 0;
  int buildLevel = 0, checkLevel = 0;
  std::uint64_t checks = 0, warnings = 0;
  for (auto _ : state) {
    std::mt19937 rng(5);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      rules::Board b = levels[i].board();
      auto t0 = Clock::now();
      const search::Deadlock deadlock(b);
      const double build = msSince(t0);
      if (build > buildMax) buildMax = build, buildLevel = static_cast<int>(i) + 1;
      for (int step = 0; step < 200; ++step) {
        b = search::testing::randomWalk(b, 1, rng);
        t0 = Clock::now();
        const auto report = deadlock.check(b);
        const double ms = msSince(t0);
        benchmark::DoNotOptimize(report);
        ++checks;
        warnings += report.dead;
        checkSum += ms;
        if (ms > checkMax) checkMax = ms, checkLevel = static_cast<int>(i) + 1;
      }
    }
  }
  state.counters["prepare_max_ms"] = buildMax;
  state.counters["check_mean_us"] = checkSum * 1000 / static_cast<double>(checks);
  state.counters["check_max_ms"] = checkMax;
  state.counters["warnings"] = static_cast<double>(warnings);
  state.SetLabel("slowest preparation on level " + std::to_string(buildLevel) + ", slowest check on level " +
                 std::to_string(checkLevel));
}
BENCHMARK(BM_DeadlockWarning)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
