/** @file Hint benchmark per pack: table build time and memory, look-up time, and the forward answer where no table
 * fits. */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/ThreadTeam.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintAsk.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/HintTableBuild.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// One pack (range 0-4: Entrance to Extreme) per run, so the five can run side by side. Each
// level gets a table within the hint's 256 MiB; the start and four positions of random play
// are then asked, answered by the table, by the forward search towards a table that gave up
// (kept), or by the plain forward search (no table). Levels whose hint takes over 100 ms, or
// whose table takes over a second to build, are printed to stderr.
void BM_HintPerPack(benchmark::State& state) {
  const auto& levels = search::testing::shippedLevels();
  const int first = static_cast<int>(state.range(0)) * 150 + 1;
  double buildMax = 0, buildSum = 0, lookupMax = 0, keptMax = 0, forwardMax = 0;
  std::size_t bytesMax = 0;
  int ready = 0, kept = 0, forward = 0, over100 = 0;
  std::mt19937 rng(17);
  for (auto _ : state) {
    for (int n = first; n < first + 150; ++n) {
      const auto board = levels[static_cast<std::size_t>(n - 1)].board();
      auto t0 = Clock::now();
      auto table =
          std::make_shared<const search::HintTable>(search::HintTable::build(board, search::Hint::kDefaultBytes));
      const double build = msSince(t0);
      buildSum += build;
      search::Hint hint;
      hint.useTable(table);
      double ask = 0;
      search::HintAnswer answer;
      for (int trial = 0; trial < 5; ++trial) {
        const auto now = trial == 0 ? board : search::testing::randomWalk(board, 30, rng);
        t0 = Clock::now();
        const auto a = hint.ask(now);
        const double ms = msSince(t0);
        if (ms >= ask) {
          ask = ms;
          answer = a;
        }
      }
      buildMax = std::max(buildMax, build);
      bytesMax = std::max(bytesMax, table->bytes());
      if (table->ready()) {
        ++ready;
        lookupMax = std::max(lookupMax, ask);
      } else if (table->status() == search::HintTable::Status::OverBudget) {
        ++kept;
        keptMax = std::max(keptMax, ask);
      } else {
        ++forward;
        forwardMax = std::max(forwardMax, ask);
      }
      if (ask > 100 || build > 1000)
        std::fprintf(stderr, "level %d: table %s (%.0f ms, %zu MiB), slowest hint by %s in %.1f ms: %s\n", n,
                     table->ready()                                             ? "ready"
                     : table->status() == search::HintTable::Status::OverBudget ? "kept"
                                                                                : "none",
                     build, table->bytes() >> 20,
                     answer.source == search::HintAnswer::Source::Table ? "table" : "forward search", ask,
                     answer.message.c_str());
      over100 += ask > 100;
    }
  }
  state.counters["tables"] = ready;
  state.counters["kept"] = kept;
  state.counters["kept_ask_max_ms"] = keptMax;
  state.counters["forward"] = forward;
  state.counters["build_max_ms"] = buildMax;
  state.counters["build_mean_ms"] = buildSum / 150;
  state.counters["table_max_MiB"] = static_cast<double>(bytesMax) / (1 << 20);
  state.counters["table_ask_max_ms"] = lookupMax;
  state.counters["forward_max_ms"] = forwardMax;
  state.counters["hints_over_100ms"] = over100;
}
BENCHMARK(BM_HintPerPack)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

// One frame's slice of the table build (HintTableBuild::kFrameSlice positions) on a few real
// levels, as the browser build gives it one per frame: the mean per slice, and, from one
// build run slice by slice, the slowest slice (the slices that grow a segment of the table
// move its entries) and how many frames the build takes. The slowest slice is taken both in
// wall time and in CPU time (std::clock: this benchmark runs on one thread), since on a
// loaded machine the wall time's slowest slice is often one the scheduler paused.
void BM_HintTableSlice(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto board = search::testing::shippedLevels()[static_cast<std::size_t>(n - 1)].board();
  const std::size_t slice = search::HintTableBuild::kFrameSlice;
  auto build = std::make_unique<search::HintTableBuild>(board, search::Hint::kDefaultBytes);
  std::size_t positions = 0;
  for (auto _ : state) {
    const std::size_t before = build->states();
    if (build->advance(slice)) {
      state.PauseTiming();
      build = std::make_unique<search::HintTableBuild>(board, search::Hint::kDefaultBytes);
      state.ResumeTiming();
    } else {
      positions += build->states() - before;
    }
  }
  state.counters["positions_per_s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
  search::HintTableBuild whole(board, search::Hint::kDefaultBytes);
  double slowest = 0, slowestCpu = 0;
  int slices = 0;
  for (bool done = false; !done; ++slices) {
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    done = whole.advance(slice);
    slowest = std::max(slowest, msSince(t0));
    slowestCpu = std::max(slowestCpu, 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC);
  }
  state.counters["slowest_slice_ms"] = slowest;
  state.counters["slowest_slice_cpu_ms"] = slowestCpu;
  state.counters["slices"] = slices;
  state.counters["table_positions"] = static_cast<double>(whole.states());
}
BENCHMARK(BM_HintTableSlice)->Arg(220)->Arg(390)->Arg(425)->Arg(701)->Unit(benchmark::kMicrosecond);

// The whole table of one of the levels whose table takes longest (the roomy ones, the deepest
// cramped ones), one per run, on 1, 2, 4 and 8 threads: its build time, size, and whether it fits
// the hint's 256 MiB.
void BM_HintTableBuild(benchmark::State& state) {
  static constexpr int kLevels[] = {573, 597, 604, 608, 609, 612, 613, 621, 624, 643, 645, 726, 735, 739, 745};
  const int n = kLevels[state.range(0)];
  const auto board = search::testing::shippedLevels()[static_cast<std::size_t>(n - 1)].board();
  std::string message;
  std::size_t bytes = 0, positions = 0;
  bool ready = false;
  const int threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    search::HintTableBuild build(board, search::Hint::kDefaultBytes, threads);
    if (threads > 1) build.offerTeam(engine::ThreadTeam::shared(threads));
    (void)build.advance(search::HintTableBuild::kWhole);
    const auto table = build.take();
    message = table.message();
    bytes = table.bytes();
    positions = table.states();
    ready = table.ready();
  }
  state.SetLabel("level " + std::to_string(n) + " on " + std::to_string(threads) + " threads: " + message);
  state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["positions"] = static_cast<double>(positions);
  state.counters["ready"] = ready;
}
BENCHMARK(BM_HintTableBuild)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 14, 1), {1, 2, 4, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The slowest answers of a sample of positions, each `steps` random steps from the start
// (the first of all: the start itself); each answer over 100 ms is printed to stderr with what
// it said.
struct SampleCost {
  double slowest = 0, solvableSlowest = 0, lostSlowest = 0;
  int lost = 0, unknown = 0, over100 = 0;
};
void askSample(const search::Hint& hint, const rules::Board& board, int n, int positions, int steps, std::mt19937& rng,
               SampleCost& cost) {
  for (int trial = 0; trial < positions; ++trial) {
    const auto now = trial == 0 ? board : search::testing::randomWalk(board, steps, rng);
    const auto t0 = Clock::now();
    const auto a = hint.ask(now);
    const double ms = msSince(t0);
    cost.slowest = std::max(cost.slowest, ms);
    if (a.verdict == search::HintAnswer::Verdict::Unsolvable) {
      ++cost.lost;
      cost.lostSlowest = std::max(cost.lostSlowest, ms);
    } else if (a.verdict == search::HintAnswer::Verdict::Solvable) {
      cost.solvableSlowest = std::max(cost.solvableSlowest, ms);
    }
    cost.unknown += a.verdict == search::HintAnswer::Verdict::Unknown;
    cost.over100 += ms > 100;
    if (ms > 100) std::fprintf(stderr, "level %d: a hint took %.0f ms: %s\n", n, ms, a.message.c_str());
  }
}

// The levels whose table did not fit the hint's 256 MiB in 16-byte slots (all but 604 and
// 608 now hold their whole table; those two keep one that gave up), one per run: the table is
// built once, then the start and 40 positions of random play (many of them lost) are asked.
// One of those levels with its table built and a hint that uses it.
struct RoomyLevel {
  int n;
  rules::Board board;
  std::shared_ptr<const search::HintTable> table;
  search::Hint hint;
};
RoomyLevel roomyLevel(std::int64_t index) {
  static constexpr int kLevels[] = {573, 597, 604, 608, 609, 612, 613, 621, 624, 643, 645};
  RoomyLevel l{kLevels[index], {}, {}, search::Hint()};
  l.board = search::testing::shippedLevels()[static_cast<std::size_t>(l.n - 1)].board();
  l.table = std::make_shared<const search::HintTable>(search::HintTable::build(l.board, search::Hint::kDefaultBytes));
  l.hint.useTable(l.table);
  return l;
}

void BM_HintOnKeptTable(benchmark::State& state) {
  auto [n, board, table, hint] = roomyLevel(state.range(0));
  std::mt19937 rng(static_cast<unsigned>(n));
  SampleCost cost;
  for (auto _ : state) askSample(hint, board, n, 41, 30, rng, cost);
  state.SetLabel("level " + std::to_string(n) + ", " + table->message());
  state.counters["ask_max_ms"] = cost.slowest;
  state.counters["lost"] = cost.lost;
  state.counters["lost_max_ms"] = cost.lostSlowest;
  state.counters["unknown"] = cost.unknown;
}
BENCHMARK(BM_HintOnKeptTable)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kSecond);

// The wider sample on the same levels: 150 positions of 30 random steps and 150 of 80 (the
// farther ones lie well outside a kept table), the slowest solvable and lost answers apart.
void BM_HintWideSample(benchmark::State& state) {
  auto [n, board, table, hint] = roomyLevel(state.range(0));
  std::mt19937 rng(static_cast<unsigned>(n) * 7u);
  SampleCost cost;
  for (auto _ : state) {
    askSample(hint, board, n, 150, 30, rng, cost);
    askSample(hint, board, n, 150, 80, rng, cost);
  }
  state.SetLabel("level " + std::to_string(n) + ", " + table->message());
  state.counters["ask_max_ms"] = cost.slowest;
  state.counters["solvable_max_ms"] = cost.solvableSlowest;
  state.counters["lost"] = cost.lost;
  state.counters["lost_max_ms"] = cost.lostSlowest;
  state.counters["over_100_ms"] = cost.over100;
  state.counters["unknown"] = cost.unknown;
}
BENCHMARK(BM_HintWideSample)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kSecond);

// The desktop's early question: the table of a cramped level is built on a thread (its wide
// layers on the shared team, as the game builds it) as the level starts; a position of random
// play (off the stored solution) is asked `state.range(1)` ms later on another thread: with
// `state.range(2)` 0 keeping the build paused while its forward search runs, with 1 as the
// game asks it (HintAsk::waitForTheBuild). Each run starts the build afresh; the answer's time
// and whether the table was already there are counted.
void BM_HintEarlyOnThreads(benchmark::State& state) {
  static constexpr int kLevels[] = {597, 726, 739};
  const int n = kLevels[state.range(0)];
  const auto board = search::testing::shippedLevels()[static_cast<std::size_t>(n - 1)].board();
  std::mt19937 rng(static_cast<unsigned>(n));
  double slowest = 0;
  int afterTheTable = 0, runs = 0;
  for (auto _ : state) {
    std::vector<rules::Step> history;
    const auto now = search::testing::randomWalk(board, 12, rng, &history);
    auto build = std::make_shared<search::HintTableBuild>(board, search::Hint::kDefaultBytes,
                                                          search::HintTableBuild::teamSize());
    build->offerTeam(engine::ThreadTeam::shared(search::HintTableBuild::teamSize()));
    std::jthread worker([build](std::stop_token stop) { (void)build->advance(search::HintTableBuild::kWhole, stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
    const auto t0 = Clock::now();
    afterTheTable += build->done();
    search::HintAsk ask(build, search::Hint(), now, history, true);
    if (state.range(2)) ask.waitForTheBuild();  // as the game asks on a thread
    (void)ask.advance(search::HintTableBuild::kWhole);
    slowest = std::max(slowest, msSince(t0));
    ++runs;
    benchmark::DoNotOptimize(ask.answer().movesLeft);
  }
  state.SetLabel("level " + std::to_string(n));
  state.counters["ask_max_ms"] = slowest;
  state.counters["table_there_first"] = afterTheTable;
  state.counters["runs"] = runs;
}
BENCHMARK(BM_HintEarlyOnThreads)
    ->ArgsProduct({{0, 1, 2}, {100, 300}, {0, 1}})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
