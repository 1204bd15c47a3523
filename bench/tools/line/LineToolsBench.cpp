/** @file LineToolsBench.cpp Speed of the 4 x 4 enumeration, the pipe-line search and the solved-grid check. */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tools/line/GridEnumerator.hpp"
#include "tools/line/PipeLineSearch.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace {

using namespace quillon::line;

// Goal: the whole enumeration in under 2 s.
void BM_WholeEnumeration4x4(benchmark::State& state) {
  for (auto _ : state) {
    GridEnumerator e;
    std::uint64_t places = 0;
    e.onPlace = [&](int, int) { ++places; };
    e.runAll();
    benchmark::DoNotOptimize(places);
    state.counters["accepted"] = e.levelnumber();
  }
}
BENCHMARK(BM_WholeEnumeration4x4)->Unit(benchmark::kMillisecond)->Iterations(1);

// Goal: the 36 files of 6 x 6 (10,000 lines each) in under 0.1 s.
void BM_PipeLineAllStartCells6x6(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    PipeLineSearch search(6);
    int lines = 0;
    for (int s = 0; s < 36; ++s) {
      out.clear();
      lines += search.appendPaths(s, out);
    }
    benchmark::DoNotOptimize(out.data());
    state.counters["lines"] = lines;
  }
}
BENCHMARK(BM_PipeLineAllStartCells6x6)->Unit(benchmark::kMillisecond);

std::string snake(int d) {
  std::string g(static_cast<std::size_t>(d * d), 'a');
  g.front() = 'A';
  g[static_cast<std::size_t>((d % 2 == 1) ? d * d - 1 : d * (d - 1))] = 'A';
  return g;
}

// Goal: over a million grids per second.
void BM_CheckIsGoodLevel(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  // A many-coloured grid (two-cell rows of lines) and a long single line.
  std::string rows;
  for (int r = 0; r < d; ++r) {
    const char up = static_cast<char>('A' + r);
    rows += up + std::string(static_cast<std::size_t>(d - 2), static_cast<char>(up - 'A' + 'a')) + up;
  }
  const std::vector<std::string> grids = {rows, snake(7 <= d ? 7 : d)};
  SolvedGridCheck check;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& g = grids[i++ & 1];
    benchmark::DoNotOptimize(check.CheckIsGoodLevel(g));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CheckIsGoodLevel)->Arg(7)->Arg(9);

}  // namespace
