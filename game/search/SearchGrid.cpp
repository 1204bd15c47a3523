/** @file Numbering a room's floor and working out the push distances of a lone box. */
#include "game/search/SearchGrid.hpp"

#include <algorithm>
#include <deque>

namespace quillon::search {

using rules::Cell;
using rules::Direction;
using rules::kDirections;

std::uint8_t SearchGrid::indexOf(Cell c) const noexcept {
  if (c.row < 0 || c.column < 0 || c.row >= height_ || c.column >= width_) return kNone;
  return index_[static_cast<std::size_t>(c.row * width_ + c.column)];
}

std::variant<SearchGrid, std::string> SearchGrid::build(const rules::Board& board) {
  if (!board.hasPlayer()) return std::string("the map has no figure ('@' or '+')");
  SearchGrid g;
  g.width_ = board.width();
  g.height_ = board.height();
  g.index_.assign(static_cast<std::size_t>(g.width_ * g.height_), kNone);

  // Flood the figure's floor first to learn which cells count, then number them row-major
  // (a roomy room's box cells first) so that the same room always gives the same numbering.
  std::vector<char> seen(static_cast<std::size_t>(g.width_ * g.height_), 0);
  std::deque<Cell> queue{board.player()};
  if (!board.inside(board.player())) return std::string("the figure stands outside the map");
  seen[static_cast<std::size_t>(board.player().row * g.width_ + board.player().column)] = 1;
  int count = 0;
  while (!queue.empty()) {
    const Cell c = queue.front();
    queue.pop_front();
    ++count;
    for (auto d : kDirections) {
      const Cell n = c.moved(d);
      if (!board.inside(n)) return std::string("the outline is open: the figure can walk off the map");
      if (board.isWall(n)) continue;
      auto& s = seen[static_cast<std::size_t>(n.row * g.width_ + n.column)];
      if (!s) {
        s = 1;
        queue.push_back(n);
      }
    }
  }
  if (count > kMaxFloor)
    return "the room has " + std::to_string(count) + " floor cells; at most " + std::to_string(kMaxFloor) +
           " are searched";

  std::vector<Cell> order;
  for (int r = 0; r < g.height_; ++r) {
    g.walls_.emplace_back(static_cast<std::size_t>(g.width_), ' ');
    for (int c = 0; c < g.width_; ++c) {
      if (board.isWall({r, c})) g.walls_.back()[static_cast<std::size_t>(c)] = '#';
      if (seen[static_cast<std::size_t>(r * g.width_ + c)]) order.push_back({r, c});
    }
  }
  g.number(order);
  const auto boxes = board.boxCells();
  const auto targets = board.targetCells();
  for (const Cell c : boxes)
    if (g.indexOf(c) == kNone) return std::string("a box stands where the figure can never come");
  std::vector<int> targetIndices;
  for (const Cell c : targets) {
    const auto i = g.indexOf(c);
    if (i == kNone) return std::string("a target lies where the figure can never come");
    targetIndices.push_back(i);
  }
  std::vector<char> reaches = g.measurePushes(targetIndices);

  g.boxCells_ = count;
  if (count > kMaxCells) {
    // Box cells first, so that they are the box set's bits; the figure-only cells follow.
    if (boxes.size() != targets.size())
      return "the room has " + std::to_string(count) + " floor cells and " + std::to_string(boxes.size()) +
             " boxes for " + std::to_string(targets.size()) +
             " targets; a room of more than 64 floor cells is searched only with one box for each target";
    std::vector<char> boxCell(reaches);
    for (const Cell c : boxes) boxCell[g.indexOf(c)] = 1;
    std::vector<Cell> boxFirst, figureOnly;
    for (int i = 0; i < count; ++i) (boxCell[static_cast<std::size_t>(i)] ? boxFirst : figureOnly).push_back(g.cell(i));
    g.boxCells_ = static_cast<int>(boxFirst.size());
    if (g.boxCells_ > kMaxCells)
      return "the room has " + std::to_string(count) + " floor cells, " + std::to_string(g.boxCells_) +
             " of them where a box can stand; at most 64 cells where a box can stand are searched";
    boxFirst.insert(boxFirst.end(), figureOnly.begin(), figureOnly.end());
    g.number(boxFirst);
    for (std::size_t i = 0; i < targets.size(); ++i) targetIndices[i] = g.indexOf(targets[i]);
    reaches = g.measurePushes(targetIndices);
  }

  for (const Cell c : boxes) g.start_.boxes |= bit(g.indexOf(c));
  for (const int t : targetIndices) g.targets_ |= bit(t);
  g.start_.player = g.indexOf(board.player());
  g.boxCount_ = std::popcount(g.start_.boxes);
  g.targetCount_ = std::popcount(g.targets_);
  std::uint64_t reachesSome = 0;
  for (int c = 0; c < g.boxCells_; ++c)
    if (reaches[static_cast<std::size_t>(c)]) reachesSome |= bit(c);
  g.dead_ = ~reachesSome & (g.boxCells_ == 64 ? ~std::uint64_t{0} : bit(g.boxCells_) - 1);
  g.measureLoneBox();
  g.nearestTarget_.assign(static_cast<std::size_t>(g.boxCells_), kNone);
  g.nearestTargetPushes_.assign(static_cast<std::size_t>(g.boxCells_), kFar);
  for (int c = 0; c < g.boxCells_; ++c)
    for (std::uint64_t t = g.targets_; t; t &= t - 1)
      if (g.pushDistance(c, std::countr_zero(t)) < g.nearestTargetPushes_[static_cast<std::size_t>(c)]) {
        g.nearestTargetPushes_[static_cast<std::size_t>(c)] = g.pushDistance(c, std::countr_zero(t));
        g.nearestTarget_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::countr_zero(t));
      }
  return g;
}

void SearchGrid::number(const std::vector<Cell>& order) {
  cells_ = order;
  std::fill(index_.begin(), index_.end(), kNone);
  for (std::size_t i = 0; i < cells_.size(); ++i)
    index_[static_cast<std::size_t>(cells_[i].row * width_ + cells_[i].column)] = static_cast<std::uint8_t>(i);
  next_.resize(cells_.size());
  for (std::size_t i = 0; i < cells_.size(); ++i)
    for (auto d : kDirections) next_[i][static_cast<std::size_t>(d)] = indexOf(cells_[i].moved(d));
  around_.clear();
  if (cells_.size() > static_cast<std::size_t>(kMaxCells)) return;
  around_.assign(cells_.size(), 0);
  for (std::size_t i = 0; i < cells_.size(); ++i)
    for (std::uint8_t m : next_[i])
      if (m != kNone) around_[i] |= bit(m);
}

std::vector<char> SearchGrid::measurePushes(const std::vector<int>& targets) {
  // A box at x goes to y = x + d when the figure can stand at x - d. Run backwards from each
  // target over these pushes.
  const std::size_t n = cells_.size();
  pushDistance_.assign(n * n, kFar);
  std::vector<char> reaches(n, 0);
  std::vector<std::uint8_t> q;
  for (const int t : targets) {
    auto* dist = &pushDistance_[static_cast<std::size_t>(t) * n];
    q.assign(1, static_cast<std::uint8_t>(t));
    dist[t] = 0;
    for (std::size_t head = 0; head < q.size(); ++head) {
      const int y = q[head];
      for (auto d : kDirections) {
        const auto back = rules::opposite(d);
        const auto x = next(y, back);
        if (x == kNone) continue;
        const auto stand = next(x, back);
        if (stand == kNone || dist[x] != kFar) continue;
        dist[x] = static_cast<std::uint16_t>(dist[y] + 1);
        q.push_back(x);
      }
    }
    for (std::size_t c = 0; c < n; ++c)
      if (dist[c] != kFar) reaches[c] = 1;
  }
  return reaches;
}

void SearchGrid::measureLoneBox() {
  // States are (box, figure) pairs; the search runs the moves backwards: a step undone is a
  // step (walks go both ways), and a push in direction d that ended with the box on b and
  // the figure on f = b - d came from the box on f and the figure on f - d.
  const std::size_t n = cells_.size();
  loneBoxMoves_.assign(static_cast<std::size_t>(boxCells_) * n, kFar);
  std::vector<std::uint16_t> queue;  // box * n + figure
  for (int b = 0; b < boxCells_; ++b) {
    if (!holdsBox(targets_, b)) continue;
    for (std::size_t f = 0; f < n; ++f) {
      if (static_cast<int>(f) == b) continue;
      loneBoxMoves_[static_cast<std::size_t>(b) * n + f] = 0;
      queue.push_back(static_cast<std::uint16_t>(static_cast<std::size_t>(b) * n + f));
    }
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int b = queue[head] / static_cast<int>(n), f = queue[head] % static_cast<int>(n);
    const auto reach = static_cast<std::uint16_t>(loneBoxMoves_[queue[head]] + 1);
    const auto visit = [&](int box, int figure) {
      auto& d = loneBoxMoves_[static_cast<std::size_t>(box) * n + static_cast<std::size_t>(figure)];
      if (d != kFar) return;
      d = reach;
      queue.push_back(static_cast<std::uint16_t>(static_cast<std::size_t>(box) * n + static_cast<std::size_t>(figure)));
    };
    for (auto d : kDirections) {
      const auto m = next(f, d);
      if (m == kNone) continue;
      if (m != b) visit(b, m);
      // f is b - d' for the push direction d' = opposite(d) when m is the box's cell.
      if (m == b && f < boxCells_) {
        const auto from = next(f, rules::opposite(d));
        if (from != kNone) visit(f, from);
      }
    }
  }
}

int SearchGrid::walkingBound(State s) const noexcept {
  // A spare box may end anywhere, so with more boxes than targets no box has to reach one.
  if (boxCount() != targetCount()) return 0;
  int most = 0;
  for (std::uint64_t b = s.boxes; b; b &= b - 1)
    most = std::max<int>(most, loneBoxMoves(std::countr_zero(b), s.player));
  return most;
}

void SearchGrid::walkDistances(int from, std::uint64_t boxes,
                               std::array<std::uint16_t, kMaxFloor>& out) const noexcept {
  const int n = size();
  if (!around_.empty()) {
    // A room of at most 64 cells walks breadth-first a layer at a time on bit sets: a layer's
    // neighbours are the union of its cells' neighbour sets, one OR a cell where a queue
    // tests four sides.
    std::fill(out.begin(), out.begin() + n, kFar);
    const std::uint64_t free = ~boxes;
    std::uint64_t seen = bit(from), layer = seen;
    out[static_cast<std::size_t>(from)] = 0;
    for (std::uint16_t d = 1; layer; ++d) {
      std::uint64_t next = 0;
      for (std::uint64_t l = layer; l; l &= l - 1) next |= around_[static_cast<std::size_t>(std::countr_zero(l))];
      next &= free & ~seen;
      seen |= next;
      for (std::uint64_t l = next; l; l &= l - 1) out[static_cast<std::size_t>(std::countr_zero(l))] = d;
      layer = next;
    }
    return;
  }
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = kFar;
  // Written before it is read: clearing all of it would cost more than a small room's walk.
  std::array<std::uint8_t, kMaxFloor> queue;
  int head = 0, tail = 0;
  queue[static_cast<std::size_t>(tail++)] = static_cast<std::uint8_t>(from);
  out[static_cast<std::size_t>(from)] = 0;
  while (head < tail) {
    const int c = queue[static_cast<std::size_t>(head++)];
    const auto& nb = next_[static_cast<std::size_t>(c)];
    for (std::uint8_t m : nb) {
      if (m == kNone || holdsBox(boxes, m) || out[m] != kFar) continue;
      out[m] = static_cast<std::uint16_t>(out[static_cast<std::size_t>(c)] + 1);
      queue[static_cast<std::size_t>(tail++)] = m;
    }
  }
}

bool SearchGrid::blocked(int cell, Direction a, Direction b, std::uint64_t boxes, std::uint64_t asWall) const noexcept {
  const auto x = next(cell, a), y = next(cell, b);
  const auto wall = [&](std::uint8_t c) { return c == SearchGrid::kNone || holdsBox(asWall, c); };
  if (wall(x) || wall(y)) return true;
  if (isDead(x) && isDead(y)) return true;
  const std::uint64_t withMe = asWall | bit(cell);
  if (holdsBox(boxes, x) && frozen(x, boxes, withMe)) return true;
  if (holdsBox(boxes, y) && frozen(y, boxes, withMe)) return true;
  return false;
}

bool SearchGrid::frozen(int cell, std::uint64_t boxes, std::uint64_t asWall) const noexcept {
  return blocked(cell, Direction::Left, Direction::Right, boxes, asWall) &&
         blocked(cell, Direction::Up, Direction::Down, boxes, asWall);
}

int SearchGrid::lowerBound(std::uint64_t boxes) const noexcept {
  // Each target ends under a box of its own, and a box needs at least its push distance to
  // reach it, so the cheapest assignment of targets to distinct boxes bounds the pushes (and
  // pushes are moves). It is at least both simpler sums ("every box to its nearest target",
  // "every target from its nearest box"). Hungarian method with potentials, targets as rows.
  constexpr int kInf = 1 << 28;
  std::array<std::uint8_t, kMaxCells> box{}, target{};
  int m = 0, n = 0;
  for (std::uint64_t b = boxes; b; b &= b - 1)
    box[static_cast<std::size_t>(m++)] = static_cast<std::uint8_t>(std::countr_zero(b));
  for (std::uint64_t t = targets_; t; t &= t - 1)
    target[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(std::countr_zero(t));
  if (n == 0) return 0;
  if (n > m) return kFar;
  // Most often each target's nearest box is a different box: that assignment is then the
  // cheapest, since no assignment gives a target less than its nearest box.
  std::array<int, kMaxCells> rowMin;
  std::array<std::uint8_t, kMaxCells> rowBox;
  std::uint64_t taken = 0;
  int total = 0;
  bool distinct = true;
  for (int row = 0; row < n; ++row) {
    int best = kFar, who = -1;
    for (int col = 0; col < m; ++col) {
      const int c = pushDistance(box[static_cast<std::size_t>(col)], target[static_cast<std::size_t>(row)]);
      if (c < best) best = c, who = col;
    }
    if (who < 0) return kFar;  // a target no box can reach
    distinct = distinct && !(taken & bit(who));
    taken |= bit(who);
    total += best;
    rowMin[static_cast<std::size_t>(row)] = best;
    rowBox[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(who);
  }
  if (distinct) return total;
  const int fromBoxes = eachBoxItsNearestTarget(boxes);
  if (fromBoxes >= 0) return fromBoxes;
  // Hungarian method with potentials, targets as rows, started from the nearest boxes: each
  // row's potential is its nearest box's distance (so no edge costs less than the potentials
  // say) and a row keeps its nearest box unless an earlier row took it; only the rows left
  // over are added by augmenting paths, most often one or two of them.
  // u: row potentials (1-based), v and way: column potentials and the augmenting path,
  // owner: the row each column (box) is assigned to, 0 for none.
  // Left uninitialised past the m + 1 entries in use: clearing all of them cost more than
  // the method itself on small rooms.
  std::array<int, kMaxCells + 1> u, v, minv;
  std::array<std::uint8_t, kMaxCells + 1> owner, way, pending;
  std::array<bool, kMaxCells + 1> used;
  std::fill(v.begin(), v.begin() + m + 1, 0);
  std::fill(owner.begin(), owner.begin() + m + 1, std::uint8_t{0});
  int left = 0;
  for (int row = 1; row <= n; ++row) {
    u[static_cast<std::size_t>(row)] = rowMin[static_cast<std::size_t>(row - 1)];
    auto& held = owner[static_cast<std::size_t>(rowBox[static_cast<std::size_t>(row - 1)] + 1)];
    if (held == 0)
      held = static_cast<std::uint8_t>(row);
    else
      pending[static_cast<std::size_t>(left++)] = static_cast<std::uint8_t>(row);
  }
  const auto cost = [&](int row, int col) {
    return static_cast<int>(
        pushDistance(box[static_cast<std::size_t>(col - 1)], target[static_cast<std::size_t>(row - 1)]));
  };
  for (int k = 0; k < left; ++k) {
    owner[0] = pending[static_cast<std::size_t>(k)];
    int col0 = 0;
    std::fill(minv.begin(), minv.begin() + m + 1, kInf);
    std::fill(used.begin(), used.begin() + m + 1, false);
    do {
      used[static_cast<std::size_t>(col0)] = true;
      const int r = owner[static_cast<std::size_t>(col0)];
      int delta = kInf, col1 = 0;
      for (int col = 1; col <= m; ++col) {
        if (used[static_cast<std::size_t>(col)]) continue;
        const int cur = cost(r, col) - u[static_cast<std::size_t>(r)] - v[static_cast<std::size_t>(col)];
        if (cur < minv[static_cast<std::size_t>(col)]) {
          minv[static_cast<std::size_t>(col)] = cur;
          way[static_cast<std::size_t>(col)] = static_cast<std::uint8_t>(col0);
        }
        if (minv[static_cast<std::size_t>(col)] < delta) {
          delta = minv[static_cast<std::size_t>(col)];
          col1 = col;
        }
      }
      for (int col = 0; col <= m; ++col) {
        if (used[static_cast<std::size_t>(col)]) {
          u[owner[static_cast<std::size_t>(col)]] += delta;
          v[static_cast<std::size_t>(col)] -= delta;
        } else {
          minv[static_cast<std::size_t>(col)] -= delta;
        }
      }
      col0 = col1;
    } while (owner[static_cast<std::size_t>(col0)] != 0);
    do {
      const int col1 = way[static_cast<std::size_t>(col0)];
      owner[static_cast<std::size_t>(col0)] = owner[static_cast<std::size_t>(col1)];
      col0 = col1;
    } while (col0 != 0);
  }
  total = 0;
  for (int col = 1; col <= m; ++col) {
    const int row = owner[static_cast<std::size_t>(col)];
    if (row == 0) continue;
    const int c = cost(row, col);
    if (c >= kFar) return kFar;  // some target can only be had by a box that cannot reach it
    total += c;
  }
  return total;
}

int SearchGrid::eachBoxItsNearestTarget(std::uint64_t boxes) const noexcept {
  // Every box then needs a target of its own, and none gets one nearer than its nearest: when
  // those are all different, no assignment costs less than theirs.
  if (boxCount_ != targetCount_) return -1;
  std::uint64_t taken = 0;
  int total = 0;
  for (std::uint64_t b = boxes; b; b &= b - 1) {
    const auto box = static_cast<std::size_t>(std::countr_zero(b));
    if (nearestTargetPushes_[box] >= kFar) return kFar;
    const std::uint64_t target = bit(nearestTarget_[box]);
    if (taken & target) return -1;
    taken |= target;
    total += nearestTargetPushes_[box];
  }
  return total;
}

void SearchGrid::nearestBoxes(std::uint64_t boxes, NearestBoxes& out) const noexcept {
  out.boxes = boxes;
  std::size_t row = 0;
  for (std::uint64_t t = targets_; t; t &= t - 1, ++row) {
    const int target = std::countr_zero(t);
    std::uint16_t best = kFar, second = kFar;
    std::uint8_t bestBox = kNone, secondBox = kNone;
    for (std::uint64_t b = boxes; b; b &= b - 1) {
      const int box = std::countr_zero(b);
      const std::uint16_t c = pushDistance(box, target);
      if (c < best) {
        second = best, secondBox = bestBox;
        best = c, bestBox = static_cast<std::uint8_t>(box);
      } else if (c < second) {
        second = c, secondBox = static_cast<std::uint8_t>(box);
      }
    }
    out.best[row] = best, out.second[row] = second;
    out.bestBox[row] = bestBox, out.secondBox[row] = secondBox;
  }
}

int SearchGrid::lowerBoundAfter(const NearestBoxes& near, int from, int to) const noexcept {
  // Moving one box changes a target's nearest box only when it was that box (the second
  // nearest may take over) or when the box now stands nearer.
  if (targetCount_ > boxCount_) return kFar;
  std::uint64_t taken = 0;
  int total = 0;
  std::size_t row = 0;
  for (std::uint64_t t = targets_; t; t &= t - 1, ++row) {
    const std::uint16_t moved = pushDistance(to, std::countr_zero(t));
    const bool lost = near.bestBox[row] == from;
    const std::uint16_t other = lost ? near.second[row] : near.best[row];
    const int c = std::min(moved, other);
    if (c >= kFar) return kFar;
    const int who = moved <= other ? to : (lost ? near.secondBox[row] : near.bestBox[row]);
    if (taken & bit(who)) return eachBoxItsNearestTarget((near.boxes & ~bit(from)) | bit(to));
    taken |= bit(who);
    total += c;
  }
  return total;
}

std::optional<SearchGrid::Stepped> SearchGrid::step(State s, Direction d) const noexcept {
  const auto a = next(s.player, d);
  if (a == kNone) return std::nullopt;
  if (!holdsBox(s.boxes, a)) return Stepped{State{s.boxes, a}, false};
  const auto b = next(a, d);
  if (b == kNone || b >= boxCells_ || holdsBox(s.boxes, b)) return std::nullopt;
  return Stepped{State{(s.boxes & ~bit(a)) | bit(b), a}, true};
}

std::optional<State> SearchGrid::stateOf(const rules::Board& board) const {
  if (!board.hasPlayer()) return std::nullopt;
  State s;
  const auto player = indexOf(board.player());
  if (player == kNone) return std::nullopt;
  s.player = player;
  for (const Cell c : board.boxCells()) {
    const auto i = indexOf(c);
    if (i == kNone || i == player || i >= boxCells_) return std::nullopt;
    s.boxes |= bit(i);
  }
  if (std::popcount(s.boxes) != boxCount()) return std::nullopt;
  return s;
}

std::vector<Cell> SearchGrid::strandedBoxes(const rules::Board& board) const {
  std::vector<Cell> out;
  for (const Cell c : board.boxCells()) {
    const auto i = indexOf(c);
    if (i != kNone && i >= boxCells_) out.push_back(c);
  }
  return out;
}

rules::Board SearchGrid::boardOf(State s) const { return rules::Board::parse(rowsOf(s)); }

std::vector<std::string> SearchGrid::rowsOf(State s) const {
  auto rows = walls_;
  for (int i = 0; i < size(); ++i) {
    const Cell c = cell(i);
    char& ch = rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)];
    const bool box = holdsBox(s.boxes, i), target = holdsBox(targets_, i), fig = s.player == i;
    ch = box ? (target ? '*' : '$') : fig ? (target ? '+' : '@') : (target ? '.' : ' ');
  }
  for (auto& r : rows)
    while (!r.empty() && r.back() == ' ') r.pop_back();
  return rows;
}

}  // namespace quillon::search
