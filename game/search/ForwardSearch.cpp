/** @file A* over push states, counting moves, resumable between calls: one loop for every caller. */
#include "game/search/ForwardSearch.hpp"

#include <algorithm>
#include <bit>

namespace quillon::search {

using rules::Direction;
using rules::kDirections;

ForwardSearch::ForwardSearch(const SearchGrid& grid, const SolveLimits& limits, State start,
                             const BackwardLayers* perimeter, std::shared_ptr<const Solver::PushChecks> checks)
    : grid_(grid),
      limits_(limits),
      table_(limits.maxBytes / 2),
      start_(start),
      perimeter_(perimeter),
      perimeterDepth_(perimeter ? perimeter->maxDepth() : -1),
      checks_(checks ? std::move(checks) : std::make_shared<const Solver::PushChecks>(grid)) {
  const std::size_t most = std::clamp<std::size_t>(limits.maxBytes / 64 / sizeof(Bound), 64, std::size_t{1} << 16);
  bounds_.resize(std::bit_floor(most));
  boundShift_ = 64 - std::countr_zero(bounds_.size());
}

int ForwardSearch::assignment(std::uint64_t boxes) noexcept {
  // The assignment depends on the boxes only, and a box set comes back with the figure on
  // each side of each box it can push: a small cache of the last ones saves most of them.
  auto& cached = bounds_[boundSlot(boxes)];
  if (cached.boxes != boxes || cached.h == 0xFFFFFFFFu) {
    cached.boxes = boxes;
    cached.h = static_cast<std::uint32_t>(grid_.lowerBound(boxes));
  }
  return static_cast<int>(cached.h);
}

int ForwardSearch::assignmentAfter(std::uint64_t boxes, int from, int to) noexcept {
  // Most pushes leave each target a nearest box of its own, and the pass over the targets
  // then gives the assignment without the cache, whose slots mostly miss the processor's.
  if (!nearReady_) {
    grid_.nearestBoxes((boxes & ~bit(to)) | bit(from), near_);
    nearReady_ = true;
  }
  const int h = grid_.lowerBoundAfter(near_, from, to);
  return h >= 0 ? h : assignment(boxes);
}

int ForwardSearch::bound(State s, int pushes) const noexcept {
  // Either bound alone never overestimates, so neither does the larger: the pushes of all
  // boxes, or the moves with the walks of the box that needs most.
  const int h = std::max(pushes, grid_.walkingBound(s));
  if (!perimeter_) return h;
  const int d = perimeterDepth(s);
  return d >= 0 ? d : std::max(h, perimeterDepth_ + 1);
}

int ForwardSearch::perimeterDepth(State s) const noexcept {
  // The layer after the finished ones holds exact depths too, and any state it gets is worth
  // just the bound a state outside gets: reading it keeps every bound as it was.
  const int d = perimeter_->depth(s);
  return d <= perimeterDepth_ + 1 ? d : -1;
}

std::size_t ForwardSearch::bytes() const noexcept {
  std::size_t queued = 0;
  for (const auto& b : buckets_) queued += b.capacity() * sizeof(Entry);
  return table_.bytes() + nodes_.capacity() * sizeof(Node) + g_.capacity() * sizeof(std::uint16_t) + queued +
         bounds_.capacity() * sizeof(Bound);
}

std::string ForwardSearch::path(std::uint32_t leaf) const {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t i = leaf; i != 0; i = nodes_[i].parent()) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  std::string out;
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist{};
  std::uint32_t prev = 0;
  for (std::uint32_t i : chain) {
    const Node& from = nodes_[prev];
    const Node& to = nodes_[i];
    // The pushed box left the cell the figure now stands on.
    const std::uint64_t arrived = to.boxes() & ~from.boxes();
    const int dest = std::countr_zero(arrived);
    Direction dir = Direction::Up;
    for (auto d : kDirections)
      if (grid_.next(to.player(), d) == dest) dir = d;
    const int stand = grid_.next(to.player(), rules::opposite(dir));
    // Walk back from the pushing cell to the figure along falling distances.
    grid_.walkDistances(from.player(), from.boxes(), dist);
    std::string walk;
    for (int c = stand; c != from.player();) {
      for (auto d : kDirections) {
        const auto m = grid_.next(c, d);
        if (m != SearchGrid::kNone && !SearchGrid::holdsBox(from.boxes(), m) &&
            dist[m] + 1 == dist[static_cast<std::size_t>(c)]) {
          walk.push_back(rules::solutionLetter({rules::opposite(d), false}));
          c = m;
          break;
        }
      }
    }
    std::reverse(walk.begin(), walk.end());
    out += walk;
    out.push_back(rules::solutionLetter({dir, true}));
    prev = i;
  }
  return out;
}

bool ForwardSearch::finish(SolveResult::Status status, std::string message) {
  over_ = true;
  result_.status = status;
  result_.message = std::move(message);
  result_.peakBytes = std::max(result_.peakBytes, bytes());
  if (status == SolveResult::Status::Stopped) result_.solution.clear();
  return true;
}

bool ForwardSearch::solved(std::uint32_t node, int rest) {
  result_.solution = node == 0 ? std::string() : path(node);
  if (rest > 0) result_.solution += perimeter_->solution(node == 0 ? start_ : nodes_[node].state());
  result_.moves = static_cast<int>(result_.solution.size());
  result_.pushes = static_cast<int>(
      std::count_if(result_.solution.begin(), result_.solution.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  return finish(SolveResult::Status::Solved, "solved in " + std::to_string(result_.moves) + " moves, proved shortest");
}

bool ForwardSearch::begin() {
  if (limits_.stop.stop_requested())
    return !finish(SolveResult::Status::Stopped,
                   "stopped before a proof (" + std::to_string(result_.expanded) + " states searched)");
  // The start is kept out of the table: it is the one state reached without a push, and the
  // same boxes and figure cell reached after pushes may be the solution (a board that starts
  // solved).
  nodes_.push_back(Node{start_.boxes, 0, start_.player});
  g_.push_back(0);
  grid_.walkDistances(start_.player, start_.boxes, dist_);
  int best = SearchGrid::kFar;
  for (std::uint64_t b = start_.boxes; b; b &= b - 1)
    for (auto d : kDirections) {
      const auto m = grid_.next(std::countr_zero(b), d);
      if (m != SearchGrid::kNone) best = std::min<int>(best, dist_[m]);
    }
  const int firstWalk = best == SearchGrid::kFar ? 0 : best;
  const int pushes0 = grid_.lowerBound(start_.boxes), walks0 = grid_.walkingBound(start_);
  if (perimeter_ && perimeterDepth(start_) >= 0) {
    // The start lies inside the perimeter: the backward search already holds its answer.
    result_.provedBy = SolveMode::Backward;
    return !solved(0, perimeterDepth(start_));
  }
  if (pushes0 >= SearchGrid::kFar)
    return !finish(SolveResult::Status::Unsolvable, "unsolvable: the targets cannot each get a box of their own");
  if (walks0 >= SearchGrid::kFar)
    return !finish(SolveResult::Status::Unsolvable,
                   "unsolvable: a box can reach no target from where the figure stands");
  const int h0 = std::max(pushes0 + firstWalk, walks0);
  // The pushes never freeze a box off target; a start that holds one is lost already.
  if (grid_.boxCount() == grid_.targetCount()) {
    for (std::uint64_t b = start_.boxes & ~grid_.targets(); b; b &= b - 1)
      if (grid_.frozen(std::countr_zero(b), start_.boxes))
        return !finish(SolveResult::Status::Unsolvable, "unsolvable: a box off target can never move again");
  }
  if (checks_->pairs.lost(start_.boxes, start_.player))
    return !finish(SolveResult::Status::Unsolvable, "unsolvable: two boxes can no longer both reach targets");
  buckets_.resize(static_cast<std::size_t>(h0 + 1));
  buckets_.back().push_back({0, 0});
  f_ = buckets_.size() - 1;
  queued_ = 1;
  return true;
}

bool ForwardSearch::runSlice(std::uint64_t states) {
  if (over_) return true;
  if (!begun_) {
    begun_ = true;
    if (!begin()) return true;
  }
  for (std::uint64_t done = 0; queued_ > 0;) {
    if (limits_.maxExpanded && result_.expanded >= limits_.maxExpanded)
      return finish(SolveResult::Status::NodeLimit,
                    "stopped after " + std::to_string(result_.expanded) + " states without a proof");
    if (done == states) return false;
    while (buckets_[f_].empty()) ++f_;
    const Entry e = buckets_[f_].back();
    buckets_[f_].pop_back();
    --queued_;
    if (g_[e.node] != e.g) continue;  // a cheaper way here was found after this entry was queued
    // With a perimeter the bound of a state in it is exact, so the first one taken from the
    // queue ends a shortest solution: the walk there and the backward search's way on.
    const Node node = nodes_[e.node];
    // The entry below is taken next unless a push of this state lands on top of it: fetched
    // now, its node comes while this state is expanded.
    if (!buckets_[f_].empty()) {
      __builtin_prefetch(&nodes_[buckets_[f_].back().node]);
      __builtin_prefetch(&g_[buckets_[f_].back().node]);
    }
    const int rest = perimeter_ && e.node != 0 ? perimeterDepth(node.state()) : -1;
    if (e.node != 0 && (rest >= 0 || (node.boxes() & grid_.targets()) == grid_.targets())) {
      ++result_.expanded;
      return solved(e.node, rest);
    }
    ++result_.expanded;
    ++done;
    if ((result_.expanded & 1023) == 0 && limits_.stop.stop_requested())
      return finish(SolveResult::Status::Stopped,
                    "stopped before a proof (" + std::to_string(result_.expanded) + " states searched)");
    grid_.walkDistances(node.player(), node.boxes(), dist_);
    nearReady_ = false;
    // The pushes are gathered first and their table slots fetched together, since each insert
    // would otherwise wait on memory; they are then taken in the order the rules give them.
    struct Push {
      std::uint64_t boxes;
      int g;
      std::uint8_t player;
      std::uint8_t dest;
    };
    std::array<Push, SearchGrid::kMaxCells * 4> pushes;
    std::size_t count = 0;
    grid_.forEachPush(node.boxes(), dist_, [&](int box, Direction, int dest, int stand) {
      if (Solver::dropsPush(grid_, *checks_, box, dest, node.boxes())) return;
      const std::uint64_t boxes = (node.boxes() & ~bit(box)) | bit(dest);
      pushes[count] = Push{boxes, e.g + dist_[static_cast<std::size_t>(stand)] + 1, static_cast<std::uint8_t>(box),
                           static_cast<std::uint8_t>(dest)};
      table_.prefetch(State{boxes, pushes[count].player});
      __builtin_prefetch(&bounds_[boundSlot(boxes)]);  // for a box set the pass over the targets leaves over
      ++count;
    });
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint64_t boxes = pushes[k].boxes;
      const int g = pushes[k].g;
      const State s{boxes, pushes[k].player};
      ++result_.generated;
      auto index = static_cast<std::uint32_t>(nodes_.size());
      const auto ins = table_.insert(s, index);
      // Counting every bucket costs time, so the byte total is taken every 1024 states; the
      // table itself refuses to grow past its half of the budget in between.
      if (ins == StateTable::Insert::Full || ((table_.size() & 1023) == 0 && bytes() > limits_.maxBytes))
        return finish(SolveResult::Status::OutOfMemory, "memory bound of " + std::to_string(limits_.maxBytes >> 20) +
                                                            " MiB reached after " + std::to_string(table_.size()) +
                                                            " states; no proof");
      if (ins == StateTable::Insert::Added) {
        nodes_.push_back(Node{boxes, e.node, s.player});
        g_.push_back(static_cast<std::uint16_t>(g));
      } else if (g_[index] > g) {
        g_[index] = static_cast<std::uint16_t>(g);
        nodes_[index].setParent(e.node);
      } else {
        continue;
      }
      // The bound is worked out only for states new or reached cheaper (most pushes lead to a
      // state already met). With no assignment of boxes to targets left, the position is lost
      // whatever its walks: kept in the table, so it is not looked at again, but never queued.
      const int h = bound(s, assignmentAfter(boxes, s.player, pushes[k].dest));
      if (h >= SearchGrid::kFar) continue;
      const auto nf = static_cast<std::size_t>(g + h);
      if (nf >= buckets_.size()) buckets_.resize(nf + 1);
      buckets_[nf].push_back({index, static_cast<std::uint16_t>(g)});
      ++queued_;
      if (nf < f_) f_ = nf;
    }
    if ((result_.expanded & 0x3FFF) == 0) result_.peakBytes = std::max(result_.peakBytes, bytes());
  }
  return finish(SolveResult::Status::Unsolvable,
                "unsolvable: every push state was searched (" + std::to_string(table_.size()) + " states)");
}

}  // namespace quillon::search
