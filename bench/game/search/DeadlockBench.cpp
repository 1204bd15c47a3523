/** @file Deadlock warning benchmark: preparing a level's checks, the check after each push of random play, and the
 * lost-position proof where no check settles it. */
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

// Every shipped level: the checks are prepared as the level starts (the single boxes on the
// frame that builds the board, the pairs and triples beside the frames), then 200 random
// steps each are checked as the game checks after every step. The warning must stay well
// under a millisecond a step; the preparation is a one-off, and the frame's share of it must
// stay well under a millisecond too.
void BM_DeadlockWarning(benchmark::State& state) {
  const auto& levels = search::testing::shippedLevels();
  double buildMax = 0, frameMax = 0, checkMax = 0, checkSum = 0;
  int buildLevel = 0, frameLevel = 0, checkLevel = 0;
  std::uint64_t checks = 0, warnings = 0;
  for (auto _ : state) {
    std::mt19937 rng(5);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      rules::Board b = levels[i].board();
      auto t0 = Clock::now();
      const search::Deadlock quick(b, search::LostProof::Tables::Skip);
      const double frame = msSince(t0);
      benchmark::DoNotOptimize(quick);
      if (frame > frameMax) frameMax = frame, frameLevel = static_cast<int>(i) + 1;
      t0 = Clock::now();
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
  state.counters["frame_prepare_max_ms"] = frameMax;
  state.counters["check_mean_us"] = checkSum * 1000 / static_cast<double>(checks);
  state.counters["check_max_ms"] = checkMax;
  state.counters["warnings"] = static_cast<double>(warnings);
  state.SetLabel("slowest preparation on level " + std::to_string(buildLevel) + ", on the frame on level " +
                 std::to_string(frameLevel) + ", slowest check on level " + std::to_string(checkLevel));
}
BENCHMARK(BM_DeadlockWarning)->Iterations(1)->Unit(benchmark::kSecond);

// Every shipped level, five random walks of 40 steps: where no check settles the board the
// warning's proof runs as the browser build runs it, a frame's slice at a time. A slice must
// stay well under a frame; the whole proof (beside the frames) is what the player waits for
// the warning.
void BM_DeadlockProof(benchmark::State& state) {
  const auto& levels = search::testing::shippedLevels();
  double wholeMax = 0, sliceMax = 0, wholeSum = 0;
  int wholeLevel = 0, sliceLevel = 0;
  std::uint64_t proofs = 0, lost = 0;
  for (auto _ : state) {
    std::mt19937 rng(9);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const rules::Board level = levels[i].board();
      const search::Deadlock deadlock(level);
      for (int walk = 0; walk < 5; ++walk) {
        const rules::Board b = search::testing::randomWalk(level, 40, rng);
        if (!deadlock.check(b).open) continue;
        auto proof = deadlock.proofFor(b);
        double whole = 0;
        for (bool done = false; !done;) {
          const auto t0 = Clock::now();
          done = proof->advance(search::DeadlockProof::kFrameSlice);
          const double ms = msSince(t0);
          whole += ms;
          if (ms > sliceMax) sliceMax = ms, sliceLevel = static_cast<int>(i) + 1;
        }
        ++proofs;
        lost += proof->group() != 0;
        wholeSum += whole;
        if (whole > wholeMax) wholeMax = whole, wholeLevel = static_cast<int>(i) + 1;
      }
    }
  }
  state.counters["proofs"] = static_cast<double>(proofs);
  state.counters["lost"] = static_cast<double>(lost);
  state.counters["proof_mean_ms"] = proofs ? wholeSum / static_cast<double>(proofs) : 0;
  state.counters["proof_max_ms"] = wholeMax;
  state.counters["slice_max_ms"] = sliceMax;
  state.SetLabel("slowest proof on level " + std::to_string(wholeLevel) + ", slowest slice on level " +
                 std::to_string(sliceLevel));
}
BENCHMARK(BM_DeadlockProof)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
