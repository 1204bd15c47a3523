/** @file Breadth-first pulls from the solved positions; exact move distances for a room. */
#include "game/search/BackwardSearch.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace quillon::search {

using rules::Direction;
using rules::kDirections;

BackwardSearch::BackwardSearch(const SearchGrid& grid, std::size_t byteBudget)
    : BackwardLayers(grid), table_(byteBudget), budget_(byteBudget) {}

void BackwardSearch::run() { search({}, std::nullopt, false); }

bool BackwardSearch::runUntil(State wanted, engine::StopToken stop) {
  search(stop, wanted, true);
  return found_;
}

void BackwardSearch::runAll(engine::StopToken stop) { search(stop, std::nullopt, true); }

bool BackwardSearch::runSlice(std::size_t nodes, engine::StopToken stop) {
  if (over_) return true;
  if (!pass_) {
    pass_ = std::make_unique<Pass>();
    pass_->countFrontier = true;
  }
  return advance(nodes, stop);
}

void BackwardSearch::search(engine::StopToken stop, std::optional<State> wanted, bool countFrontier) {
  pass_ = std::make_unique<Pass>();
  Pass& p = *pass_;
  p.wanted = wanted;
  p.countFrontier = countFrontier;
  advance(std::numeric_limits<std::size_t>::max(), stop);
}

void BackwardSearch::seed() {
  Pass& p = *pass_;
  p.seeded = true;
  // With the frontiers counted, the table takes three quarters of the budget and fills it. A
  // room whose every state (boxes on cells from which a target can be reached, where pulls
  // leave them) is numbered within half of that keeps one 2-byte depth per number instead:
  // no key, no growth, and the whole room fits where a hash would give up.
  if (p.countFrontier) {
    table_.fillBudget(budget_ / 4 * 3);
    const int cells = grid_.boxCells();
    const std::uint64_t boxCells = cells == 64 ? ~std::uint64_t{0} : bit(cells) - 1;
    if (const auto index = StateIndex::of(grid_.size(), grid_.targetCount(), boxCells & ~grid_.deadCells()))
      (void)table_.useIndex(*index, budget_ / 8 * 3);
  }
  const std::uint64_t solved = grid_.targets();
  for (int c = 0; c < grid_.size(); ++c) {
    if (SearchGrid::holdsBox(solved, c)) continue;
    std::uint32_t d = 0;
    const State s{solved, static_cast<std::uint8_t>(c)};
    if (table_.insert(s, d) == StateTable::Insert::Added) {
      p.frontier.emplace_back(s);
      p.frontierFrom.push_back(SearchGrid::kNone);
    }
    if (p.wanted && s == *p.wanted) {
      found_ = true;
      p.hit = true;
      break;
    }
  }
  layerSizes_.assign(1, p.frontier.size());
}

bool BackwardSearch::advance(std::size_t nodes, engine::StopToken stop) {
  Pass& p = *pass_;
  const auto finish = [this] {
    pass_.reset();  // the frontiers go; the table stays
    over_ = true;
    return true;
  };
  if (!p.seeded) {
    seed();
    if (p.hit) return finish();
  }
  // The frontiers can hold as much as the table; a caller with a hard ceiling counts them in.
  const auto over = [&] {
    return p.countFrontier &&
           table_.bytes() + (p.frontier.size() + p.next.size()) * (sizeof(PackedState) + 1) > budget_;
  };
  while (!p.frontier.empty()) {
    // maxDepth_ is the depth of the frontier's layer until the search ends.
    const auto nextDepth = static_cast<std::uint32_t>(maxDepth_ + 1);
    // The table is far larger than the caches, so each insert waits on memory. The states one
    // run of frontier states leads to are worked out first and their slots fetched together;
    // they are then inserted in the same order as one by one, so the table and the layers are
    // the same as without the fetch (and whatever the slices, which only end runs early).
    constexpr std::size_t kRun = 16;
    std::array<State, kRun * 8> ahead{};
    std::array<std::uint8_t, kRun> counts{};
    std::array<std::uint8_t, kRun * 8> from{};  // the figure's cell of the state that adds each
    // Expanded states leave the frontier at once, so a layer's memory goes as the next grows.
    while (!p.frontier.empty() && !p.full && !p.hit) {
      if (nodes == 0) return false;
      const std::size_t last = std::min(p.frontier.size(), std::min(kRun, nodes));
      std::size_t n = 0;
      for (std::size_t i = 0; i < last; ++i) {
        const State s = p.frontier[i].state();
        const std::uint8_t cameFrom = p.frontierFrom[i];
        const std::size_t before = n;
        for (auto d : kDirections) {
          const auto q = grid_.next(s.player, d);
          if (q == SearchGrid::kNone || SearchGrid::holdsBox(s.boxes, q)) continue;
          // The walk back to q; and, if a box stands on the other side, the pull that drags it.
          if (q != cameFrom) {
            from[n] = s.player;
            ahead[n++] = State{s.boxes, q};
          }
          const auto box = grid_.next(s.player, rules::opposite(d));
          if (box != SearchGrid::kNone && SearchGrid::holdsBox(s.boxes, box)) {
            from[n] = SearchGrid::kNone;
            ahead[n++] = State{(s.boxes & ~bit(box)) | bit(s.player), q};
          }
        }
        counts[i] = static_cast<std::uint8_t>(n - before);
      }
      for (std::size_t k = 0; k < n; ++k) table_.prefetch(ahead[k]);
      std::size_t k = 0;
      for (std::size_t i = 0; i < last; ++i) {
        for (const std::size_t end = k + counts[i]; k < end; ++k) {
          std::uint32_t v = nextDepth;
          const auto r = table_.insert(ahead[k], v);
          if (r == StateTable::Insert::Added) {
            p.next.emplace_back(ahead[k]);
            p.nextFrom.push_back(from[k]);
          }
          p.full |= r == StateTable::Insert::Full;
          p.hit |= p.wanted && ahead[k] == *p.wanted;
        }
        p.frontier.pop_front();
        p.frontierFrom.pop_front();
        --nodes;
        // Counted over the layer, not the call, so slices of any size check on the same states.
        if (++p.sinceCheck == 4096) {
          p.sinceCheck = 0;
          p.full |= over();
          if (stop.stop_requested()) {
            cancelled_ = true;
            p.full = true;
          }
        }
        if (p.full || p.hit) break;
      }
    }
    if (p.hit && !p.full) {
      // The wanted state's layer is exact for it; the rest of that layer is not needed.
      found_ = true;
      ++maxDepth_;
      layerSizes_.push_back(p.next.size());
      return finish();
    }
    // A layer narrower than a check's count still sees a stop at its end.
    if (!p.full && !p.hit && stop.stop_requested()) {
      cancelled_ = true;
      p.full = true;
    }
    if (p.full || over()) {
      complete_ = false;
      return finish();  // layer maxDepth_ + 1 is partial; layers up to maxDepth_ are exact
    }
    if (p.next.empty()) break;
    ++maxDepth_;
    layerSizes_.push_back(p.next.size());
    p.frontier.swap(p.next);
    p.frontierFrom.swap(p.nextFrom);
    p.sinceCheck = 0;
  }
  complete_ = true;
  return finish();
}

int BackwardSearch::depth(State s) const noexcept {
  const auto v = table_.find(s);
  if (!v || static_cast<int>(*v) > maxDepth_) return -1;
  return static_cast<int>(*v);
}

std::vector<State> BackwardSearch::layer(int depth, std::size_t most) const {
  std::vector<State> all;
  table_.forEach([&](State s, std::uint32_t v) {
    if (static_cast<int>(v) == depth) all.push_back(s);
  });
  if (all.size() <= most) return all;
  std::vector<State> spread;
  spread.reserve(most);
  for (std::size_t i = 0; i < most; ++i) spread.push_back(all[i * all.size() / most]);
  return spread;
}

}  // namespace quillon::search
