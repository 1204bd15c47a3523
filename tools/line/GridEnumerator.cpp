/** @file GridEnumerator.cpp The 4 x 4 enumerating generator over three colours, resumable between frames. */
#include "tools/line/GridEnumerator.hpp"

#include <algorithm>

#include "tools/line/LineGrid.hpp"

namespace quillon::line {

namespace {

// Walks a tree of partial grids: run sets the next letter in the cell at depth_, acceptPrefix and
// completable decide whether to go one cell deeper, and a full grid goes through the final check
// to onAccepted. Beside the letters, ends_[k] keeps the end-point state of the first k cells, so
// stepping back needs no undo: the next letter simply overwrites the later entry. Cells must
// therefore be pushed in index order.
int endIndex(char c) {
  switch (c) {
    case 'A':
      return 0;
    case 'B':
      return 1;
    case 'C':
      return 2;
    default:
      return -1;
  }
}

// The row comparison stops wrap-around: in a 4-wide grid cells 3 and 4 differ by 1 but lie in
// different rows, so they are not neighbours, while 3 and 7 are.
bool endPointsNeighbour(int first, int second, int dimension) {
  const int r1 = first / dimension;
  const int r2 = second / dimension;
  if (r1 == r2) return second - first == 1 || first - second == 1;
  if (r2 - r1 == 1 || r1 - r2 == 1) return second - first == dimension || first - second == dimension;
  return false;
}

}  // namespace

// Fails once a colour has a third end point or its second touches its first. Fewer than two is
// accepted, because later cells may still supply them: "AaA" passes, "AA" does not.
bool GridEnumerator::CheckEndPointNumbers(std::string_view level, int dimension) {
  std::array<int, 3> count{};
  std::array<int, 3> first{};
  for (int i = 0; i < static_cast<int>(level.size()); ++i) {
    const int e = endIndex(level[static_cast<std::size_t>(i)]);
    if (e < 0) continue;
    const auto k = static_cast<std::size_t>(e);
    ++count[k];
    if (count[k] == 1)
      first[k] = i;
    else if (count[k] == 2 && endPointsNeighbour(first[k], i, dimension))
      return false;
    else if (count[k] == 3)
      return false;
  }
  return true;
}

bool GridEnumerator::CheckEndPointNumbersEquareTwo(std::string_view level) {
  std::array<int, 3> count{};
  for (char c : level)
    if (endIndex(c) >= 0) ++count[static_cast<std::size_t>(endIndex(c))];
  return count[0] == 2 && count[1] == 2 && count[2] == 2;
}

bool GridEnumerator::CheckEndPointNumbersLessThanNumber(std::string_view level, int Number) {
  int total = 0;
  for (char c : level)
    if (endIndex(c) >= 0) ++total;
  return total < Number;
}

// Examines the cell one row above currentPosition, so position 4 in a 4-wide grid tests cell 0. A
// cell outside the text also counts as locked, so the answer says something about a real cell only
// from the second row on.
bool GridEnumerator::CheckIsLock(int currentPosition, std::string_view level, int dimension) {
  const int p = currentPosition - dimension;
  const int size = static_cast<int>(level.size());
  auto at = [&](int i) { return LineGrid::toLower(level[static_cast<std::size_t>(i)]); };
  if (p < 0 || p >= size) return true;
  const char own = at(p);
  const int row = p / dimension;
  // The cell above p is not examined: p is locked when it has no partner to its right,
  // its left or below it.
  if (p + 1 >= 0 && p + 1 < size && (p + 1) / dimension == row && at(p + 1) == own) return false;
  if (p - 1 >= 0 && (p - 1) / dimension == row && at(p - 1) == own) return false;
  if (p + dimension >= 0 && p + dimension < size && at(p + dimension) == own) return false;
  return true;
}

void GridEnumerator::pushCell(int cell) {
  EndState next = ends_[static_cast<std::size_t>(cell)];
  const int e = endIndex(grid_[static_cast<std::size_t>(cell)]);
  if (e >= 0 && !next.bad) {
    const auto k = static_cast<std::size_t>(e);
    ++next.count[k];
    ++next.total;
    if (next.count[k] == 1)
      next.first[k] = cell;
    else if (next.count[k] == 2 && endPointsNeighbour(next.first[k], cell, kDimension))
      next.bad = true;
    else if (next.count[k] >= 3)
      next.bad = true;
  } else if (e >= 0) {
    // Counts keep rising after the state has turned bad, because acceptPrefix and completable read
    // them regardless; only the first positions stop mattering.
    ++next.total;
    ++next.count[static_cast<std::size_t>(e)];
  }
  ends_[static_cast<std::size_t>(cell) + 1] = next;
}

bool GridEnumerator::acceptPrefix(int k) {
  pushCell(k - 1);
  const EndState& s = ends_[static_cast<std::size_t>(k)];
  // The bad flag is copied into every later state, so a touching pair in cells 0 and 1 is still
  // cut at the third cell, after that cell's options have reached onPlace.
  if (k >= 3 && s.bad) return false;
  // Six end points must fit in 16 cells, so a prefix of k cells with 16 - k left needs at least 6
  // - (16 - k) = k - 10 of them: one at 11 cells, five at 15.
  if (k >= 11 && s.total < k - 10) return false;
  if (k >= 5) {
    // Cell k - 5 has all of its right, left and lower neighbours filled now.
    const int p = k - 5;
    const char own = LineGrid::toLower(grid_[static_cast<std::size_t>(p)]);
    const bool right =
        (p + 1) / kDimension == p / kDimension && LineGrid::toLower(grid_[static_cast<std::size_t>(p + 1)]) == own;
    const bool left = p - 1 >= 0 && (p - 1) / kDimension == p / kDimension &&
                      LineGrid::toLower(grid_[static_cast<std::size_t>(p - 1)]) == own;
    const bool below = LineGrid::toLower(grid_[static_cast<std::size_t>(p + kDimension)]) == own;
    if (!right && !left && !below) return false;
  }
  return true;
}

GridEnumerator::GridEnumerator(std::string_view prefix) {
  // At most 15 letters are kept so that run has a cell left to fill. They are stored without being
  // tested, but their end points count in the tests of later cells.
  const auto m = std::min<std::size_t>(prefix.size(), kCells - 1);
  for (std::size_t i = 0; i < m; ++i) {
    grid_[i] = prefix[i];
    pushCell(static_cast<int>(i));
  }
  base_ = static_cast<int>(m);
}

namespace {

/// The highest index among a cell's neighbours: once it is filled, the cell's partners are known.
constexpr int lastNeighbour(int q) {
  constexpr int d = GridEnumerator::kDimension;
  if (q + d < GridEnumerator::kCells) return q + d;
  // In the bottom row the right neighbour is the highest, so 13 gives 14; the corner 15 gives
  // itself.
  return q % d != d - 1 ? q + 1 : q;
}

}  // namespace

bool GridEnumerator::partnered(int q) const {
  const char own = LineGrid::toLower(grid_[static_cast<std::size_t>(q)]);
  int partners = 0;
  const int col = q % kDimension;
  if (col + 1 < kDimension && LineGrid::toLower(grid_[static_cast<std::size_t>(q + 1)]) == own) ++partners;
  if (col > 0 && LineGrid::toLower(grid_[static_cast<std::size_t>(q - 1)]) == own) ++partners;
  if (q + kDimension < kCells && LineGrid::toLower(grid_[static_cast<std::size_t>(q + kDimension)]) == own) ++partners;
  if (q - kDimension >= 0 && LineGrid::toLower(grid_[static_cast<std::size_t>(q - kDimension)]) == own) ++partners;
  // A lower-case cell needs a way in and a way out, an end point only one. For 'a' in cell 0, both
  // cells 1 and 4 must hold 'A' or 'a'.
  return partners >= (LineGrid::isUpperLetter(grid_[static_cast<std::size_t>(q)]) ? 1 : 2);
}

bool GridEnumerator::completable(int k) const {
  const EndState& s = ends_[static_cast<std::size_t>(k)];
  int missing = 0;
  for (int c : s.count) {
    if (c > 2) return false;
    missing += 2 - c;
  }
  // With counts 2, 1 and 1, two end points are missing: 14 filled cells leave just enough room, 15
  // do not.
  if (missing > kCells - k) return false;
  // Cells whose neighbours are all filled must have enough partners. The prefix one cell
  // shorter passed this already (from nine cells on), so only the cells completed by the
  // newest cell need a look; at nine cells every completed cell gets its first.
  for (int q = 0; q < k; ++q) {
    const int last = lastNeighbour(q);
    if (last >= k) break;
    if ((k == 9 || last == k - 1) && !partnered(q)) return false;
  }
  return true;
}

bool GridEnumerator::run(std::uint64_t options) {
  if (finished_) return false;
  if (!started_) {
    started_ = true;
    option_.fill(-1);
    depth_ = base_;
  }
  std::uint64_t budget = options;
  while (depth_ >= base_) {
    auto& opt = option_[static_cast<std::size_t>(depth_)];
    ++opt;
    if (opt >= static_cast<int>(kColors.size())) {
      // All six letters have been tried here, so the cell is reset for its next visit and the
      // search steps back. Dropping below base_ ends the search and leaves the prefix untouched.
      opt = -1;
      --depth_;
      continue;
    }
    const int k = depth_ + 1;
    grid_[static_cast<std::size_t>(depth_)] = kColors[static_cast<std::size_t>(opt)];
    if (k <= 9 && onPlace) onPlace(k, opt);
    ++tried_;
    const bool spent = --budget == 0;
    if (k < kCells) {
      if (acceptPrefix(k) && (k < 9 || completable(k))) ++depth_;
      // The budget is acted on only after depth_ has been updated, so a later call goes on with
      // the next option and neither repeats nor skips one.
      if (spent) return true;
      continue;
    }
    // The last cell gets no prefix test, only the final check.
    const std::string_view full(grid_.data(), grid_.size());
    // completable(16) reads ends_[16], which has to be brought up to date for this last letter
    // first.
    pushCell(k - 1);
    if (completable(k) && CheckEndPointNumbersEquareTwo(full) && check_.CheckIsGoodLevel(full)) {
      ++levelnumber_;
      if (onAccepted && !onAccepted(levelnumber_, full)) {
        finished_ = true;
        return false;
      }
    }
    // This can return true after the very last option; the next call then steps back through the
    // remaining cells and returns false.
    if (spent) return true;
  }
  finished_ = true;
  return false;
}

}  // namespace quillon::line
