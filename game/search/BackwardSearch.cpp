/** @file Breadth-first pulls from the solved positions; exact move distances for a room. */
#include "game/search/BackwardSearch.hpp"

#include <algorithm>
#include <array>

namespace quillon::search {

using rules::Direction;
using rules::kDirections;

BackwardSearch::BackwardSearch(const SearchGrid& grid, std::size_t byteBudget)
    : grid_(grid), table_(byteBudget), budget_(byteBudget) {}

void BackwardSearch::run() { search({}, std::nullopt, false); }

bool BackwardSearch::runUntil(State wanted, engine::StopToken stop) {
  search(stop, wanted, true);
  return found_;
}

void BackwardSearch::runAll(engine::StopToken stop) { search(stop, std::nullopt, true); }

void BackwardSearch::search(engine::StopToken stop, std::optional<State> wanted, bool countFrontier) {
  std::vector<State> frontier, next;
  // With the frontiers counted, the table takes three quarters of the budget and fills it.
  if (countFrontier) table_.fillBudget(budget_ / 4 * 3);
  const std::uint64_t solved = grid_.targets();
  for (int p = 0; p < grid_.size(); ++p) {
    if (solved & bit(p)) continue;
    std::uint32_t d = 0;
    const State s{solved, static_cast<std::uint8_t>(p)};
    if (table_.insert(s, d) == StateTable::Insert::Added) frontier.push_back(s);
    if (wanted && s == *wanted) {
      found_ = true;
      layerSizes_.assign(1, frontier.size());
      return;
    }
  }
  layerSizes_.assign(1, frontier.size());
  // The frontiers can hold as much as the table; a caller with a hard ceiling counts them in.
  const auto over = [&] {
    return countFrontier && table_.bytes() + (frontier.capacity() + next.capacity()) * sizeof(State) > budget_;
  };
  int depth = 0;
  while (!frontier.empty()) {
    next.clear();
    const auto nextDepth = static_cast<std::uint32_t>(depth + 1);
    bool full = false;
    bool hit = false;
    std::size_t sinceCheck = 0;
    // The table is far larger than the caches, so each insert waits on memory. The states one
    // run of frontier states leads to are worked out first and their slots fetched together;
    // they are then inserted in the same order as one by one, so the table and the layers are
    // the same as without the fetch.
    constexpr std::size_t kRun = 16;
    std::array<State, kRun * 8> ahead{};
    std::array<std::uint8_t, kRun> counts{};
    for (std::size_t first = 0; first < frontier.size() && !full && !hit; first += kRun) {
      const std::size_t last = std::min(frontier.size(), first + kRun);
      std::size_t n = 0;
      for (std::size_t i = first; i < last; ++i) {
        const State s = frontier[i];
        const std::size_t before = n;
        for (auto d : kDirections) {
          const auto q = grid_.next(s.player, d);
          if (q == SearchGrid::kNone || (s.boxes & bit(q))) continue;
          // The walk back to q; and, if a box stands on the other side, the pull that drags it.
          ahead[n++] = State{s.boxes, q};
          const auto box = grid_.next(s.player, rules::opposite(d));
          if (box != SearchGrid::kNone && (s.boxes & bit(box)))
            ahead[n++] = State{(s.boxes & ~bit(box)) | bit(s.player), q};
        }
        counts[i - first] = static_cast<std::uint8_t>(n - before);
      }
      for (std::size_t k = 0; k < n; ++k) table_.prefetch(ahead[k]);
      std::size_t k = 0;
      for (std::size_t i = first; i < last; ++i) {
        for (const std::size_t end = k + counts[i - first]; k < end; ++k) {
          std::uint32_t v = nextDepth;
          const auto r = table_.insert(ahead[k], v);
          if (r == StateTable::Insert::Added) next.push_back(ahead[k]);
          full |= r == StateTable::Insert::Full;
          hit |= wanted && ahead[k] == *wanted;
        }
        if (++sinceCheck == 4096) {
          sinceCheck = 0;
          full |= over();
          if (stop.stop_requested()) {
            cancelled_ = true;
            full = true;
          }
        }
        if (full || hit) break;
      }
    }
    if (hit && !full) {
      // The wanted state's layer is exact for it; the rest of that layer is not needed.
      found_ = true;
      maxDepth_ = depth + 1;
      layerSizes_.push_back(next.size());
      return;
    }
    if (full || over()) {
      complete_ = false;
      return;  // layer depth + 1 is partial; layers up to depth are exact
    }
    if (next.empty()) break;
    ++depth;
    maxDepth_ = depth;
    layerSizes_.push_back(next.size());
    frontier.swap(next);
  }
  complete_ = true;
}

int BackwardSearch::depth(State s) const noexcept {
  const auto* v = table_.find(s);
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

std::optional<BackwardSearch::Next> BackwardSearch::next(State s, int lastBox) const {
  const int d = depth(s);
  if (d <= 0) return std::nullopt;
  std::optional<Next> best;
  int rank = 99;
  for (auto dir : kDirections) {
    const auto stepped = grid_.step(s, dir);
    if (!stepped) continue;
    const State t = stepped->state;
    const bool push = stepped->push;
    const int a = t.player;
    if (depth(t) != d - 1) continue;
    const int r = push ? (a == lastBox ? 0 : 2) : 1;
    if (r < rank) {
      rank = r;
      best = Next{{dir, push}, t, push ? static_cast<int>(grid_.next(a, dir)) : -1};
    }
  }
  return best;
}

std::string BackwardSearch::solution(State s) const {
  std::string out;
  int d = depth(s);
  if (d < 0) return out;
  int lastBox = -1;
  while (d > 0) {
    const auto step = next(s, lastBox);
    if (!step) return {};  // cannot happen for a finished layer; guards a corrupt table
    out.push_back(rules::solutionLetter(step->step));
    if (step->boxNowAt >= 0) lastBox = step->boxNowAt;
    s = step->state;
    --d;
  }
  return out;
}

}  // namespace quillon::search
