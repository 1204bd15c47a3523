/** @file The forward search's assignment bound per push: the full method against the pass over the parent's nearest
 * boxes. */
#include <bit>
#include <random>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/search/SearchGrid.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace {

using namespace quillon;

// Positions of random play on the levels whose forward search takes longest, each with every
// push onto a live cell: what the forward search bounds, a box set one push from its parent.
struct Sample {
  search::SearchGrid grid;
  struct Position {
    std::uint64_t boxes;
    std::vector<std::pair<int, int>> pushes;  // box cell, destination
  };
  std::vector<Position> positions;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = [] {
    std::vector<Sample> out;
    std::mt19937 rng(11);
    for (const int n : {573, 597, 726, 745}) {
      const rules::Board level = search::testing::shippedLevels()[static_cast<std::size_t>(n - 1)].board();
      Sample sample{std::get<search::SearchGrid>(search::SearchGrid::build(level)), {}};
      const auto& grid = sample.grid;
      for (int k = 0; k < 500; ++k) {
        const auto s = grid.stateOf(search::testing::randomWalk(level, 60, rng));
        if (!s) continue;
        Sample::Position p{s->boxes, {}};
        for (std::uint64_t b = s->boxes; b; b &= b - 1)
          for (const auto d : rules::kDirections) {
            const int box = std::countr_zero(b);
            const auto dest = grid.next(box, d);
            if (dest == search::SearchGrid::kNone || grid.isDead(dest) || search::SearchGrid::holdsBox(s->boxes, dest))
              continue;
            p.pushes.emplace_back(box, dest);
          }
        sample.positions.push_back(std::move(p));
      }
      out.push_back(std::move(sample));
    }
    return out;
  }();
  return all;
}

// Each pushed box set bounded on its own, as before the pass over the targets.
void BM_AssignmentBoundWhole(benchmark::State& state) {
  std::int64_t bounds = 0;
  for (auto _ : state)
    for (const auto& sample : samples())
      for (const auto& p : sample.positions)
        for (const auto& [from, to] : p.pushes) {
          benchmark::DoNotOptimize(sample.grid.lowerBound((p.boxes & ~search::bit(from)) | search::bit(to)));
          ++bounds;
        }
  state.SetItemsProcessed(bounds);
}
BENCHMARK(BM_AssignmentBoundWhole)->Unit(benchmark::kMillisecond);

// The forward search's way: the parent's nearest boxes once, then a pass over the targets per
// push, the whole method only where that leaves the answer open.
void BM_AssignmentBoundAfterPush(benchmark::State& state) {
  std::int64_t bounds = 0;
  search::SearchGrid::NearestBoxes near;
  for (auto _ : state)
    for (const auto& sample : samples())
      for (const auto& p : sample.positions) {
        sample.grid.nearestBoxes(p.boxes, near);
        for (const auto& [from, to] : p.pushes) {
          int h = sample.grid.lowerBoundAfter(near, from, to);
          if (h < 0) h = sample.grid.lowerBound((p.boxes & ~search::bit(from)) | search::bit(to));
          benchmark::DoNotOptimize(h);
          ++bounds;
        }
      }
  state.SetItemsProcessed(bounds);
}
BENCHMARK(BM_AssignmentBoundAfterPush)->Unit(benchmark::kMillisecond);

}  // namespace
