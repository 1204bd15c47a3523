/** @file A* over push states, counting moves, with dead cells, freeze checks and a byte budget. */
#include "game/search/Solver.hpp"

#include <algorithm>
#include <array>
#include <variant>
#include <vector>

#include "game/search/SearchGrid.hpp"
#include "game/search/StateTable.hpp"

namespace quillon::search {

using rules::Direction;
using rules::kDirections;

namespace {

struct Node {
  std::uint64_t boxes;
  std::uint32_t parent;
  std::uint16_t g;
  std::uint8_t player;
};

class Search {
 public:
  Search(const SearchGrid& grid, const SolveLimits& limits)
      : grid_(grid), limits_(limits), table_(limits.maxBytes / 2), equalCounts_(grid.boxCount() == grid.targetCount()) {
    const int n = grid.size();
    for (int c = 0; c < n; ++c) {
      std::uint16_t best = SearchGrid::kFar;
      for (int t = 0; t < n; ++t)
        if (grid.targets() & bit(t)) best = std::min(best, grid.pushDistance(c, t));
      nearest_[static_cast<std::size_t>(c)] = best;
    }
  }

  SolveResult run();

 private:
  [[nodiscard]] int bound(std::uint64_t boxes) const noexcept;
  [[nodiscard]] bool frozen(int cell, std::uint64_t boxes, std::uint64_t asWall) const noexcept;
  [[nodiscard]] bool blocked(int cell, Direction a, Direction b, std::uint64_t boxes,
                             std::uint64_t asWall) const noexcept;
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
  std::array<std::uint16_t, SearchGrid::kMaxCells> nearest_{};
  std::vector<Node> nodes_;
  std::vector<std::vector<Entry>> buckets_;
};

int Search::bound(std::uint64_t boxes) const noexcept {
  int perBox = 0;
  if (equalCounts_) {
    for (std::uint64_t b = boxes; b; b &= b - 1) perBox += nearest_[static_cast<std::size_t>(std::countr_zero(b))];
  }
  int perTarget = 0;
  for (std::uint64_t t = grid_.targets(); t; t &= t - 1) {
    const int target = std::countr_zero(t);
    int best = SearchGrid::kFar;
    for (std::uint64_t b = boxes; b; b &= b - 1)
      best = std::min<int>(best, grid_.pushDistance(std::countr_zero(b), target));
    perTarget += best;
  }
  return std::max(perBox, perTarget);
}

bool Search::blocked(int cell, Direction a, Direction b, std::uint64_t boxes, std::uint64_t asWall) const noexcept {
  const auto x = grid_.next(cell, a), y = grid_.next(cell, b);
  const auto wall = [&](std::uint8_t c) { return c == SearchGrid::kNone || (asWall & bit(c)); };
  if (wall(x) || wall(y)) return true;
  if ((grid_.deadCells() & bit(x)) && (grid_.deadCells() & bit(y))) return true;
  const std::uint64_t withMe = asWall | bit(cell);
  if ((boxes & bit(x)) && frozen(x, boxes, withMe)) return true;
  if ((boxes & bit(y)) && frozen(y, boxes, withMe)) return true;
  return false;
}

bool Search::frozen(int cell, std::uint64_t boxes, std::uint64_t asWall) const noexcept {
  return blocked(cell, Direction::Left, Direction::Right, boxes, asWall) &&
         blocked(cell, Direction::Up, Direction::Down, boxes, asWall);
}

std::string Search::path(std::uint32_t leaf) const {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t i = leaf; i != 0; i = nodes_[i].parent) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  std::string out;
  std::array<std::uint16_t, SearchGrid::kMaxCells> dist{};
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
        if (m != SearchGrid::kNone && !(from.boxes & bit(m)) && dist[m] + 1 == dist[static_cast<std::size_t>(c)]) {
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
  const State start = grid_.start();
  // The start is kept out of the table: it is the one state reached without a push, and the
  // same boxes and figure cell reached after pushes may be the solution (a board that starts
  // solved).
  nodes_.push_back(Node{start.boxes, 0, 0, start.player});
  std::array<std::uint16_t, SearchGrid::kMaxCells> dist{};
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
  const int h0 = bound(start.boxes);
  if (h0 >= SearchGrid::kFar) {
    result.status = SolveResult::Status::Unsolvable;
    result.message = "unsolvable: a target no box can reach";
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
    if (e.node != 0 && (node.boxes & grid_.targets()) == grid_.targets()) {
      result.status = SolveResult::Status::Solved;
      result.solution = path(e.node);
      result.moves = static_cast<int>(result.solution.size());
      result.pushes = static_cast<int>(
          std::count_if(result.solution.begin(), result.solution.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
      result.message = "solved in " + std::to_string(result.moves) + " moves, proved shortest";
      result.peakBytes = std::max(result.peakBytes, bytes());
      return result;
    }
    if (limits_.maxExpanded && result.expanded >= limits_.maxExpanded) {
      result.status = SolveResult::Status::NodeLimit;
      result.message = "stopped after " + std::to_string(result.expanded) + " states without a proof";
      return result;
    }
    grid_.walkDistances(node.player, node.boxes, dist);
    for (std::uint64_t bb = node.boxes; bb; bb &= bb - 1) {
      const int box = std::countr_zero(bb);
      for (auto d : kDirections) {
        const auto dest = grid_.next(box, d);
        const auto stand = grid_.next(box, rules::opposite(d));
        if (dest == SearchGrid::kNone || stand == SearchGrid::kNone) continue;
        if ((node.boxes & bit(dest)) || dist[stand] == SearchGrid::kFar) continue;
        if (equalCounts_ && (grid_.deadCells() & bit(dest))) continue;
        const std::uint64_t boxes = (node.boxes & ~bit(box)) | bit(dest);
        if (equalCounts_ && !(grid_.targets() & bit(dest)) && frozen(dest, boxes, 0)) continue;
        ++result.generated;
        const int g = node.g + dist[stand] + 1;
        const State s{boxes, static_cast<std::uint8_t>(box)};
        auto index = static_cast<std::uint32_t>(nodes_.size());
        const auto ins = table_.insert(s, index);
        // Counting every bucket costs time, so the byte total is taken every 1024 states; the
        // table itself refuses to grow past its half of the budget in between.
        if (ins == StateTable::Insert::Full || ((table_.size() & 1023) == 0 && bytes() > limits_.maxBytes)) {
          result.status = SolveResult::Status::OutOfMemory;
          result.peakBytes = bytes();
          result.message = "memory bound of " + std::to_string(limits_.maxBytes >> 20) + " MiB reached after " +
                           std::to_string(table_.size()) + " states; no proof";
          return result;
        }
        if (ins == StateTable::Insert::Added) {
          nodes_.push_back(Node{boxes, e.node, static_cast<std::uint16_t>(g), s.player});
        } else if (nodes_[index].g > g) {
          nodes_[index].g = static_cast<std::uint16_t>(g);
          nodes_[index].parent = e.node;
        } else {
          continue;
        }
        const auto nf = static_cast<std::size_t>(g + bound(boxes));
        if (nf >= buckets_.size()) buckets_.resize(nf + 1);
        buckets_[nf].push_back({index, static_cast<std::uint16_t>(g)});
        ++queued;
        if (nf < f) f = nf;
      }
    }
    if ((result.expanded & 0x3FFF) == 0) result.peakBytes = std::max(result.peakBytes, bytes());
  }
  result.peakBytes = std::max(result.peakBytes, bytes());
  result.status = SolveResult::Status::Unsolvable;
  result.message = "unsolvable: every push state was searched (" + std::to_string(table_.size()) + " states)";
  return result;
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
  Search search(std::get<SearchGrid>(built), limits);
  return search.run();
}

}  // namespace quillon::search
