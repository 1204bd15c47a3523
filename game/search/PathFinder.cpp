/** @file Breadth-first walks and a Dijkstra search over (box cell, figure side) for push paths. */
#include "game/search/PathFinder.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace quillon::search {

using rules::Cell;
using rules::Direction;
using rules::kDirections;

namespace {

constexpr int kUnreached = -1;

// Walk distances over the map from one cell, with `blocked` marking walls and boxes; the
// parent direction of each reached cell lets a path be read back.
class WalkField {
 public:
  WalkField(const rules::Board& board, const std::vector<std::uint8_t>& blocked)
      : board_(board), blocked_(blocked), dist_(blocked.size()), via_(blocked.size()), queue_(blocked.size()) {}

  void spread(int from) {
    std::fill(dist_.begin(), dist_.end(), kUnreached);
    int head = 0, tail = 0;
    dist_[static_cast<std::size_t>(from)] = 0;
    queue_[static_cast<std::size_t>(tail++)] = from;
    const int w = board_.width();
    while (head < tail) {
      const int c = queue_[static_cast<std::size_t>(head++)];
      const Cell cell{c / w, c % w};
      for (auto d : kDirections) {
        const Cell n = cell.moved(d);
        if (!board_.inside(n)) continue;
        const int i = n.row * w + n.column;
        if (blocked_[static_cast<std::size_t>(i)] || dist_[static_cast<std::size_t>(i)] != kUnreached) continue;
        dist_[static_cast<std::size_t>(i)] = dist_[static_cast<std::size_t>(c)] + 1;
        via_[static_cast<std::size_t>(i)] = d;
        queue_[static_cast<std::size_t>(tail++)] = i;
      }
    }
  }
  [[nodiscard]] int distance(int cell) const { return dist_[static_cast<std::size_t>(cell)]; }
  // The walk letters from the cell spread() started at to `to` (which must be reached).
  void appendPath(int to, std::string& out) const {
    const std::size_t start = out.size();
    const int w = board_.width();
    for (int c = to; dist_[static_cast<std::size_t>(c)] > 0;) {
      const Direction d = via_[static_cast<std::size_t>(c)];
      out.push_back(rules::solutionLetter({d, false}));
      const Cell back = Cell{c / w, c % w}.moved(rules::opposite(d));
      c = back.row * w + back.column;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  }

 private:
  const rules::Board& board_;
  const std::vector<std::uint8_t>& blocked_;
  std::vector<int> dist_;
  std::vector<Direction> via_;
  std::vector<int> queue_;
};

std::vector<std::uint8_t> blockedCells(const rules::Board& board) {
  std::vector<std::uint8_t> blocked(static_cast<std::size_t>(board.width() * board.height()), 0);
  for (int r = 0; r < board.height(); ++r)
    for (int c = 0; c < board.width(); ++c)
      blocked[static_cast<std::size_t>(r * board.width() + c)] = board.isFree({r, c}) ? 0 : 1;
  return blocked;
}

}  // namespace

std::optional<std::string> PathFinder::walk(const rules::Board& board, Cell goal) {
  if (!board.hasPlayer() || !board.inside(board.player()) || !board.inside(goal) || !board.isFree(goal))
    return std::nullopt;
  const auto blocked = blockedCells(board);
  WalkField field(board, blocked);
  const int w = board.width();
  field.spread(board.player().row * w + board.player().column);
  const int g = goal.row * w + goal.column;
  if (field.distance(g) == kUnreached) return std::nullopt;
  std::string out;
  field.appendPath(g, out);
  return out;
}

std::optional<std::string> PathFinder::push(const rules::Board& board, Cell box, Cell goal) {
  if (!board.hasPlayer() || !board.inside(board.player()) || !board.inside(box) || !board.hasBox(box) ||
      !board.inside(goal) || board.isWall(goal))
    return std::nullopt;
  if (box == goal) return std::string{};
  if (board.hasBox(goal)) return std::nullopt;
  const int w = board.width();
  const int cells = w * board.height();
  const auto at = [w](Cell c) { return c.row * w + c.column; };
  const auto cellOf = [w](int i) { return Cell{i / w, i % w}; };

  // The moved box is lifted off the grid; it is put back as a blocked cell where it stands.
  auto blocked = blockedCells(board);
  blocked[static_cast<std::size_t>(at(box))] = 0;
  WalkField field(board, blocked);

  // State = box cell * 4 + direction of the next push (the figure stands behind the box).
  const auto stateCount = static_cast<std::size_t>(cells) * 4;
  std::vector<int> cost(stateCount, kUnreached);
  std::vector<int> parent(stateCount, -1);  // the state before, or -1 for the first push's approach
  std::vector<char> done(stateCount, 0);
  using Item = std::pair<int, int>;  // cost, state
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;

  const auto standCell = [&](int boxCell, Direction d) { return cellOf(boxCell).moved(rules::opposite(d)); };
  const auto relax = [&](int state, int c, int from) {
    if (cost[static_cast<std::size_t>(state)] != kUnreached && cost[static_cast<std::size_t>(state)] <= c) return;
    cost[static_cast<std::size_t>(state)] = c;
    parent[static_cast<std::size_t>(state)] = from;
    open.push({c, state});
  };
  // Reaching a side of a box standing on boxCell, walking from cell `from` at cost `base`.
  const auto approach = [&](int boxCell, int from, int base, int fromState) {
    blocked[static_cast<std::size_t>(boxCell)] = 1;
    field.spread(from);
    blocked[static_cast<std::size_t>(boxCell)] = 0;
    for (auto d : kDirections) {
      const Cell stand = standCell(boxCell, d);
      if (!board.inside(stand)) continue;
      const int dist = field.distance(at(stand));
      if (dist != kUnreached) relax(boxCell * 4 + static_cast<int>(d), base + dist, fromState);
    }
  };
  approach(at(box), at(board.player()), 0, -1);

  const int goalCell = at(goal);
  int reached = -1;
  while (!open.empty()) {
    const auto [c, state] = open.top();
    open.pop();
    if (done[static_cast<std::size_t>(state)] || c != cost[static_cast<std::size_t>(state)]) continue;
    done[static_cast<std::size_t>(state)] = 1;
    const int boxCell = state / 4;
    const auto d = static_cast<Direction>(state % 4);
    if (boxCell == goalCell) {
      reached = state;
      break;
    }
    const Cell dest = cellOf(boxCell).moved(d);
    if (!board.inside(dest) || blocked[static_cast<std::size_t>(at(dest))]) continue;
    // After the push the figure stands on the box's old cell; pushing on costs one more move,
    // any other side costs the walk around.
    const int next = at(dest);
    relax(next * 4 + static_cast<int>(d), c + 1, state);
    approach(next, boxCell, c + 1, state);
  }
  if (reached < 0) return std::nullopt;

  // Read the chain back, then replay it: each link is a walk (possibly empty) and one push.
  std::vector<int> chain;
  for (int s = reached; s >= 0; s = parent[static_cast<std::size_t>(s)]) chain.push_back(s);
  std::reverse(chain.begin(), chain.end());
  std::string out;
  int figure = at(board.player());
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const int boxCell = chain[i] / 4;
    const auto d = static_cast<Direction>(chain[i] % 4);
    blocked[static_cast<std::size_t>(boxCell)] = 1;
    field.spread(figure);
    blocked[static_cast<std::size_t>(boxCell)] = 0;
    field.appendPath(at(standCell(boxCell, d)), out);
    if (i + 1 < chain.size()) {
      out.push_back(rules::solutionLetter({d, true}));
      figure = boxCell;
    }
  }
  return out;
}

}  // namespace quillon::search
