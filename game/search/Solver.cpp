/** @file A* over push states, counting moves, with dead cells, freeze checks and a byte budget. */
#include "game/search/Solver.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "game/search/BackwardSearch.hpp"
#include "game/search/PairTable.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/StateTable.hpp"
#include "game/search/TripleTable.hpp"

namespace quillon::search {

using rules::Direction;
using rules::kDirections;

namespace {

SolveResult stopped(SolveResult r) {
  r.status = SolveResult::Status::Stopped;
  r.message = "stopped before a proof (" + std::to_string(r.expanded) + " states searched)";
  r.solution.clear();
  return r;
}

struct Node {
  std::uint64_t boxes;
  std::uint32_t parent;
  std::uint16_t g;
  std::uint8_t player;
};

class Search {
 public:
  Search(const SearchGrid& grid, const SolveLimits& limits, State start, const BackwardSearch* perimeter = nullptr)
      : grid_(grid),
        limits_(limits),
        table_(limits.maxBytes / 2),
        equalCounts_(grid.boxCount() == grid.targetCount()),
        start_(start),
        perimeter_(perimeter),
        pairs_(grid),
        triples_(grid) {}
  Search(const SearchGrid& grid, const SolveLimits& limits) : Search(grid, limits, grid.start()) {}

  SolveResult run();

 private:
  // The bound of a push state: with a perimeter, its exact distance when the perimeter holds
  // it, else at least one more than the perimeter's depth (every state that near is in it).
  [[nodiscard]] int bound(State s) const noexcept {
    const int h = grid_.lowerBound(s.boxes);
    if (!perimeter_) return h;
    const int d = perimeter_->depth(s);
    return d >= 0 ? d : std::max(h, perimeter_->maxDepth() + 1);
  }
  [[nodiscard]] std::string path(std::uint32_t node) const;
  [[nodiscard]] std::size_t bytes() const noexcept {
    std::size_t queued = 0;
    for (const auto& b : buckets_) queued += b.capacity() * sizeof(Entry);
    return table_.bytes() + nodes_.capacity() * sizeof(Node) + queued;
  }

  struct Entry {
    std::uint32_t node;
    std::uint16_t g;
  };
  const SearchGrid& grid_;
  SolveLimits limits_;
  StateTable table_;
  bool equalCounts_;
  State start_;
  const BackwardSearch* perimeter_;
  PairTable pairs_;
  TripleTable triples_;
  std::vector<Node> nodes_;
  std::vector<std::vector<Entry>> buckets_;
};

std::string Search::path(std::uint32_t leaf) const {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t i = leaf; i != 0; i = nodes_[i].parent) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  std::string out;
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist{};
  std::uint32_t prev = 0;
  for (std::uint32_t i : chain) {
    const Node& from = nodes_[prev];
    const Node& to = nodes_[i];
    // The pushed box left the cell the figure now stands on.
    const std::uint64_t arrived = to.boxes & ~from.boxes;
    const int dest = std::countr_zero(arrived);
    Direction dir = Direction::Up;
    for (auto d : kDirections)
      if (grid_.next(to.player, d) == dest) dir = d;
    const int stand = grid_.next(to.player, rules::opposite(dir));
    // Walk back from the pushing cell to the figure along falling distances.
    grid_.walkDistances(from.player, from.boxes, dist);
    std::string walk;
    for (int c = stand; c != from.player;) {
      for (auto d : kDirections) {
        const auto m = grid_.next(c, d);
        if (m != SearchGrid::kNone && !SearchGrid::holdsBox(from.boxes, m) &&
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

SolveResult Search::run() {
  SolveResult result;
  if (limits_.stop.stop_requested()) return stopped(result);
  const State start = start_;
  // The start is kept out of the table: it is the one state reached without a push, and the
  // same boxes and figure cell reached after pushes may be the solution (a board that starts
  // solved).
  nodes_.push_back(Node{start.boxes, 0, 0, start.player});
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist{};
  grid_.walkDistances(start.player, start.boxes, dist);
  int firstWalk = 0;
  {
    int best = SearchGrid::kFar;
    for (std::uint64_t b = start.boxes; b; b &= b - 1)
      for (auto d : kDirections) {
        const auto m = grid_.next(std::countr_zero(b), d);
        if (m != SearchGrid::kNone) best = std::min<int>(best, dist[m]);
      }
    firstWalk = best == SearchGrid::kFar ? 0 : best;
  }
  const int h0 = grid_.lowerBound(start.boxes);
  if (perimeter_ && perimeter_->depth(start) >= 0) {
    // The start lies inside the perimeter: the backward search already holds its answer.
    result.status = SolveResult::Status::Solved;
    result.provedBy = SolveMode::Backward;
    result.solution = perimeter_->solution(start);
    result.moves = static_cast<int>(result.solution.size());
    result.pushes = static_cast<int>(
        std::count_if(result.solution.begin(), result.solution.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    result.message = "solved in " + std::to_string(result.moves) + " moves, proved shortest";
    return result;
  }
  if (h0 >= SearchGrid::kFar) {
    result.status = SolveResult::Status::Unsolvable;
    result.message = "unsolvable: the targets cannot each get a box of their own";
    return result;
  }
  // The pushes below never freeze a box off target; a start that holds one is lost already.
  if (equalCounts_) {
    for (std::uint64_t b = start.boxes & ~grid_.targets(); b; b &= b - 1) {
      if (grid_.frozen(std::countr_zero(b), start.boxes)) {
        result.status = SolveResult::Status::Unsolvable;
        result.message = "unsolvable: a box off target can never move again";
        return result;
      }
    }
  }
  if (pairs_.lost(start.boxes, start.player)) {
    result.status = SolveResult::Status::Unsolvable;
    result.message = "unsolvable: two boxes can no longer both reach targets";
    return result;
  }
  buckets_.resize(static_cast<std::size_t>(h0 + firstWalk + 1));
  buckets_.back().push_back({0, 0});
  std::size_t f = buckets_.size() - 1;
  std::size_t queued = 1;

  while (queued > 0) {
    while (buckets_[f].empty()) ++f;
    const Entry e = buckets_[f].back();
    buckets_[f].pop_back();
    --queued;
    const Node node = nodes_[e.node];
    if (node.g != e.g) continue;  // a cheaper way here was found after this entry was queued
    ++result.expanded;
    // With a perimeter the bound of a state in it is exact, so the first one taken from the
    // queue ends a shortest solution: the walk there and the backward search's way on.
    const int rest = perimeter_ && e.node != 0 ? perimeter_->depth(State{node.boxes, node.player}) : -1;
    if (e.node != 0 && (rest >= 0 || (node.boxes & grid_.targets()) == grid_.targets())) {
      result.status = SolveResult::Status::Solved;
      result.solution = path(e.node);
      if (rest > 0) result.solution += perimeter_->solution(State{node.boxes, node.player});
      result.moves = static_cast<int>(result.solution.size());
      result.pushes = static_cast<int>(
          std::count_if(result.solution.begin(), result.solution.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
      result.message = "solved in " + std::to_string(result.moves) + " moves, proved shortest";
      result.peakBytes = std::max(result.peakBytes, bytes());
      return result;
    }
    if ((result.expanded & 1023) == 0 && limits_.stop.stop_requested()) return stopped(result);
    if (limits_.maxExpanded && result.expanded >= limits_.maxExpanded) {
      result.status = SolveResult::Status::NodeLimit;
      result.message = "stopped after " + std::to_string(result.expanded) + " states without a proof";
      return result;
    }
    grid_.walkDistances(node.player, node.boxes, dist);
    // The pushes are gathered first and their table slots fetched together, since each insert
    // would otherwise wait on memory; they are then taken in the order the rules give them.
    struct Push {
      std::uint64_t boxes;
      int g;
      std::uint8_t player;
    };
    std::array<Push, SearchGrid::kMaxCells * 4> pushes;
    std::size_t count = 0;
    grid_.forEachPush(node.boxes, dist, [&](int box, Direction, int dest, int stand) {
      if (equalCounts_ && grid_.isDead(dest)) return;
      const std::uint64_t boxes = (node.boxes & ~bit(box)) | bit(dest);
      if (equalCounts_ && !(grid_.targets() & bit(dest)) && grid_.frozen(dest, boxes)) return;
      if (pairs_.lostWith(dest, boxes, box)) return;
      if (triples_.lostWith(dest, boxes, box)) return;
      pushes[count] = Push{boxes, node.g + dist[stand] + 1, static_cast<std::uint8_t>(box)};
      table_.prefetch(State{boxes, pushes[count].player});
      ++count;
    });
    bool stop = false;
    for (std::size_t k = 0; k < count && !stop; ++k) {
      const std::uint64_t boxes = pushes[k].boxes;
      const int g = pushes[k].g;
      const State s{boxes, pushes[k].player};
      ++result.generated;
      auto index = static_cast<std::uint32_t>(nodes_.size());
      const auto ins = table_.insert(s, index);
      // Counting every bucket costs time, so the byte total is taken every 1024 states; the
      // table itself refuses to grow past its half of the budget in between.
      if (ins == StateTable::Insert::Full || ((table_.size() & 1023) == 0 && bytes() > limits_.maxBytes)) {
        result.status = SolveResult::Status::OutOfMemory;
        result.peakBytes = bytes();
        result.message = "memory bound of " + std::to_string(limits_.maxBytes >> 20) + " MiB reached after " +
                         std::to_string(table_.size()) + " states; no proof";
        stop = true;
        break;
      }
      if (ins == StateTable::Insert::Added) {
        nodes_.push_back(Node{boxes, e.node, static_cast<std::uint16_t>(g), s.player});
      } else if (nodes_[index].g > g) {
        nodes_[index].g = static_cast<std::uint16_t>(g);
        nodes_[index].parent = e.node;
      } else {
        continue;
      }
      // The bound is worked out only for states new or reached cheaper (most pushes lead to a
      // state already met). With no assignment of boxes to targets left, the position is lost
      // whatever its walks: kept in the table, so it is not looked at again, but never queued.
      const int h = bound(s);
      if (h >= SearchGrid::kFar) continue;
      const auto nf = static_cast<std::size_t>(g + h);
      if (nf >= buckets_.size()) buckets_.resize(nf + 1);
      buckets_[nf].push_back({index, static_cast<std::uint16_t>(g)});
      ++queued;
      if (nf < f) f = nf;
    }
    if (stop) return result;
    if ((result.expanded & 0x3FFF) == 0) result.peakBytes = std::max(result.peakBytes, bytes());
  }
  result.peakBytes = std::max(result.peakBytes, bytes());
  result.status = SolveResult::Status::Unsolvable;
  result.message = "unsolvable: every push state was searched (" + std::to_string(table_.size()) + " states)";
  return result;
}

}  // namespace

namespace {

// The answer of a backward search that ended: solved when it reached the start, unsolvable
// when it ran out of positions first; nothing when it stopped for memory (the caller decides).
std::optional<SolveResult> backwardAnswer(const BackwardSearch& back, bool found, const SearchGrid& grid) {
  SolveResult r;
  r.provedBy = SolveMode::Backward;
  r.expanded = back.states();
  r.peakBytes = back.bytes();
  if (back.cancelled()) return stopped(r);
  if (found) {
    r.status = SolveResult::Status::Solved;
    r.solution = back.solution(grid.start());
    r.moves = static_cast<int>(r.solution.size());
    r.pushes = static_cast<int>(
        std::count_if(r.solution.begin(), r.solution.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    r.message = "solved in " + std::to_string(r.moves) + " moves, proved shortest";
    return r;
  }
  if (back.complete()) {
    r.status = SolveResult::Status::Unsolvable;
    r.message = "unsolvable: every position that leads to a solution was searched (" + std::to_string(back.states()) +
                " states)";
    return r;
  }
  return std::nullopt;
}

bool settled(const SolveResult& r) {
  return r.status != SolveResult::Status::NodeLimit && r.status != SolveResult::Status::OutOfMemory;
}

}  // namespace

SolveResult Solver::solve(const rules::Board& board, const SolveLimits& limits) {
  auto built = SearchGrid::build(board);
  if (auto* err = std::get_if<std::string>(&built)) {
    SolveResult r;
    r.status = SolveResult::Status::BadLevel;
    r.message = *err;
    return r;
  }
  if (board.targetCount() > board.boxCount()) {
    SolveResult r;
    r.status = SolveResult::Status::Unsolvable;
    r.message = "unsolvable: more targets than boxes";
    return r;
  }
  if (limits.stop.stop_requested()) return stopped(SolveResult{});
  const auto& grid = std::get<SearchGrid>(built);
  const bool backwardFits = grid.boxCount() == grid.targetCount() && !board.solved();
  if (limits.mode == SolveMode::Forward || !backwardFits) return Search(grid, limits).run();
  const bool racing = limits.mode == SolveMode::Auto;
  const auto capped = [&](std::uint64_t most) {
    return limits.maxExpanded ? std::min(limits.maxExpanded, most) : most;
  };
  if (racing) {
    // A short forward run settles the roomy levels with short solutions at once.
    SolveLimits probe = limits;
    probe.maxExpanded = capped(limits.autoForwardExpanded);
    auto quick = Search(grid, probe).run();
    if (settled(quick)) return quick;
    // Then the two searches meet: a small backward search, and a short forward search
    // towards its finished layers. Most cramped levels end here, long before the backward
    // search alone would reach their start.
    BackwardSearch near(grid, std::min(limits.maxBytes / 64, std::size_t{8} << 20));
    const bool found = near.runUntil(grid.start(), limits.stop);
    if (auto r = backwardAnswer(near, found, grid)) return *r;
    SolveLimits meet = limits;
    meet.maxBytes = limits.maxBytes / 4;
    meet.maxExpanded = capped(limits.autoMeetExpanded);
    auto met = Search(grid, meet, grid.start(), &near).run();
    met.peakBytes += near.bytes();
    if (settled(met)) return met;
  }
  // In auto mode the backward search keeps half the budget; when it stops short of the start,
  // its finished layers become the goal of the forward search in the other half.
  const std::size_t share = racing ? limits.maxBytes / 2 : limits.maxBytes;
  BackwardSearch back(grid, share);
  const bool found = back.runUntil(grid.start(), limits.stop);
  if (auto r = backwardAnswer(back, found, grid)) return *r;
  if (racing) {
    SolveLimits rest = limits;
    rest.maxBytes = limits.maxBytes - share;
    auto r2 = Search(grid, rest, grid.start(), &back).run();
    r2.peakBytes += back.bytes();
    return r2;
  }
  SolveResult r;
  r.provedBy = SolveMode::Backward;
  r.expanded = back.states();
  r.peakBytes = back.bytes();
  r.status = SolveResult::Status::OutOfMemory;
  r.message = "memory bound of " + std::to_string(limits.maxBytes >> 20) + " MiB reached after " +
              std::to_string(back.states()) + " states; no proof";
  return r;
}

SolveResult Solver::solveTowards(const SearchGrid& grid, State start, const BackwardSearch& perimeter,
                                 const SolveLimits& limits) {
  return Search(grid, limits, start, &perimeter).run();
}

const char* modeName(SolveMode mode) noexcept {
  switch (mode) {
    case SolveMode::Forward:
      return "forward";
    case SolveMode::Backward:
      return "backward";
    case SolveMode::Auto:
      return "auto";
  }
  return "forward";
}

}  // namespace quillon::search
