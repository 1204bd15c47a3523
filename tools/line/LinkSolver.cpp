/** @file LinkSolver.cpp Solves line-puzzle grids (end points only) and tells whether the solution is unique. */
#include "tools/line/LinkSolver.hpp"

#include <array>

#include "tools/line/LineGrid.hpp"

namespace quillon::line {

// Checks the puzzle once, then counts solutions by backtracking over the cells in index order.
// search picks the right and down joins of a cell, join merges the partial lines they connect, and
// undoTo takes the merges back before the next choice. A full grid goes to record, which turns the
// first set of joins into text. The line ends and colours are set up only here, so a repeated
// count relies on every merge having been undone.
LinkSolver::LinkSolver(std::string_view puzzle) : puzzle_(puzzle) {
  if (!LineGrid::isSquare(puzzle_.size())) return;
  d_ = LineGrid::dimensionOf(puzzle_.size());
  n_ = d_ * d_;
  std::array<int, LineGrid::kColourCount> ends{};
  required_.assign(static_cast<std::size_t>(n_), 2);
  mate_.resize(static_cast<std::size_t>(n_));
  colour_.assign(static_cast<std::size_t>(n_), -1);
  for (int c = 0; c < n_; ++c) {
    const char ch = puzzle_[static_cast<std::size_t>(c)];
    mate_[static_cast<std::size_t>(c)] = c;
    if (LineGrid::isEndPoint(ch)) {
      required_[static_cast<std::size_t>(c)] = 1;
      colour_[static_cast<std::size_t>(c)] = ch - 'A';
      ++ends[static_cast<std::size_t>(ch - 'A')];
    } else if (ch != LineGrid::kEmpty) {
      return;
    }
  }
  // Every early return leaves valid_ false, which makes count answer 0 without searching.
  for (int e : ends)
    if (e != 0 && e != 2) return;
  valid_ = true;
}

// Both cells must still be ends of their partial lines, since mate_ is kept up to date for ends
// only. With "A" in cell 0, joining 0-1 and then 1-2 leaves mate_[0] = 2 and mate_[2] = 0, while
// cell 1 keeps an outdated entry.
bool LinkSolver::join(int u, int v) {
  const auto U = static_cast<std::size_t>(u);
  const auto V = static_cast<std::size_t>(v);
  if (mate_[U] == v) return false;  // both ends of one partial line: a loop
  const int cu = colour_[U];
  const int cv = colour_[V];
  if (cu >= 0 && cv >= 0 && cu != cv) return false;
  const int a = mate_[U];
  const int b = mate_[V];
  const int c = cu >= 0 ? cu : cv;
  // The outer ends are saved before they are overwritten; colour -1 means that the line has not
  // reached an end point yet.
  for (int x : {a, b}) trail_.push_back({x, mate_[static_cast<std::size_t>(x)], colour_[static_cast<std::size_t>(x)]});
  mate_[static_cast<std::size_t>(a)] = b;
  mate_[static_cast<std::size_t>(b)] = a;
  colour_[static_cast<std::size_t>(a)] = c;
  colour_[static_cast<std::size_t>(b)] = c;
  return true;
}

void LinkSolver::undoTo(std::size_t mark) {
  // Newest first matters: two joins from one cell can save the same end twice, and the oldest
  // value must be restored last.
  while (trail_.size() > mark) {
    const Trail t = trail_.back();
    trail_.pop_back();
    mate_[static_cast<std::size_t>(t.cell)] = t.mate;
    colour_[static_cast<std::size_t>(t.cell)] = t.colour;
  }
}

int LinkSolver::count(int limit) {
  found_ = 0;
  limit_ = limit;
  nodes_ = 0;
  solution_.clear();
  if (!valid_) return 0;
  right_.assign(static_cast<std::size_t>(n_), 0);
  down_.assign(static_cast<std::size_t>(n_), 0);
  trail_.clear();
  search(0);
  return found_;
}

// Each line is walked from both of its end points, which writes the same letters twice. End points
// keep their capitals, so a straight "A#A" becomes "AaA".
void LinkSolver::record() {
  ++found_;
  if (found_ > 1) return;
  // Colour every cell by walking each line from its end points.
  solution_ = puzzle_;
  for (int s = 0; s < n_; ++s) {
    if (!LineGrid::isEndPoint(puzzle_[static_cast<std::size_t>(s)])) continue;
    const char lower = LineGrid::toLower(puzzle_[static_cast<std::size_t>(s)]);
    int prev = -1;
    int cur = s;
    while (true) {
      int next = -1;
      const int r = cur / d_;
      const int col = cur % d_;
      const int options[4] = {col + 1 < d_ && right_[static_cast<std::size_t>(cur)] ? cur + 1 : -1,
                              col > 0 && right_[static_cast<std::size_t>(cur - 1)] ? cur - 1 : -1,
                              r + 1 < d_ && down_[static_cast<std::size_t>(cur)] ? cur + d_ : -1,
                              r > 0 && down_[static_cast<std::size_t>(cur - d_)] ? cur - d_ : -1};
      // A join is stored once, at its left or upper cell, so all four sides are looked at. Leaving
      // out prev gives at most one way on.
      for (int o : options)
        if (o >= 0 && o != prev) next = o;
      if (next < 0 || LineGrid::isEndPoint(puzzle_[static_cast<std::size_t>(next)])) break;
      solution_[static_cast<std::size_t>(next)] = lower;
      prev = cur;
      cur = next;
    }
  }
}

void LinkSolver::search(int cell) {
  if (found_ >= limit_) return;
  ++nodes_;
  if (cell == n_) {
    record();
    return;
  }
  const int r = cell / d_;
  const int col = cell % d_;
  // The left and upper neighbours are already decided, so their joins are final; what the cell
  // still needs must go right or down.
  const int in =
      (col > 0 && right_[static_cast<std::size_t>(cell - 1)]) + (r > 0 && down_[static_cast<std::size_t>(cell - d_)]);
  const int need = required_[static_cast<std::size_t>(cell)] - in;
  if (need < 0) return;
  const bool canRight = col + 1 < d_;
  const bool canDown = r + 1 < d_;
  // Bit 0 means right and bit 1 down. An empty cell with one incoming join needs one more, so
  // options 1 and 2 are tried, right first.
  for (int option = 0; option < 4; ++option) {
    const bool goRight = option & 1;
    const bool goDown = option & 2;
    if (goRight + goDown != need || (goRight && !canRight) || (goDown && !canDown)) continue;
    // The right neighbour may not take more joins than it has room for.
    if (goRight) {
      const int rn = cell + 1;
      const int rin = 1 + (r > 0 && down_[static_cast<std::size_t>(rn - d_)]);
      if (rin > required_[static_cast<std::size_t>(rn)]) continue;
    }
    const std::size_t mark = trail_.size();
    bool ok = true;
    if (goRight) ok = join(cell, cell + 1);
    if (ok && goDown) ok = join(cell, cell + d_);
    if (ok) {
      right_[static_cast<std::size_t>(cell)] = goRight;
      down_[static_cast<std::size_t>(cell)] = goDown;
      search(cell + 1);
      right_[static_cast<std::size_t>(cell)] = 0;
      down_[static_cast<std::size_t>(cell)] = 0;
    }
    // This also runs when the second join failed, because the first one is then still on the
    // trail.
    undoTo(mark);
    if (found_ >= limit_) return;
  }
}

}  // namespace quillon::line
