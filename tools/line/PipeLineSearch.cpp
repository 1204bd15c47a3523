/** @file PipeLineSearch.cpp Enumerates long self-avoiding paths from each start cell of an empty grid. */
#include "tools/line/PipeLineSearch.hpp"

#include <cassert>

#include "tools/line/LineGrid.hpp"

namespace quillon::line {

// Grows one path at a time on a grid string, using an explicit stack in place of recursion. Each
// stack entry holds a cell and the next neighbour to try, so the stack depth gives both the path
// length and the letter on its last cell. appendPaths does the search, and paths only cuts its
// text into separate grids. The visit counter is reset and written even by these const methods, so
// two searches should not share one object at the same time.
PipeLineSearch::PipeLineSearch(int dimension, int cap) : dimension_(dimension), cap_(cap) {
  assert(dimension >= 3 && dimension <= 8 && "pipe-line grids are 3 x 3 to 8 x 8");
}

std::string PipeLineSearch::startGrid(int startCell) const {
  std::string grid(static_cast<std::size_t>(dimension_ * dimension_), LineGrid::kEmpty);
  if (startCell >= 0 && startCell < dimension_ * dimension_) grid[static_cast<std::size_t>(startCell)] = 'A';
  return grid;
}

std::vector<std::string> PipeLineSearch::paths(int startCell) const {
  std::string text;
  appendPaths(startCell, text);
  std::vector<std::string> out;
  // One record is the grid plus its line feed: 37 characters on 6 x 6, of which substr keeps 36.
  const std::size_t width = static_cast<std::size_t>(dimension_ * dimension_) + 1;
  for (std::size_t i = 0; i + width <= text.size(); i += width) out.push_back(text.substr(i, width - 1));
  return out;
}

int PipeLineSearch::appendPaths(int startCell, std::string& out) const {
  const int d = dimension_;
  const int cells = d * d;
  visited_ = 0;
  if (startCell < 0 || startCell >= cells) return 0;
  // Stop extending at the character D x D + 57, record from (D - 2)^2 + 65 + 2 on.
  const int stopChar = cells + 57;
  // On 6 x 6 this is 81, so the first recorded path has mark 82 on its parent cell and 83 on its
  // new one, which makes 19 cells.
  const int threshold = (d - 2) * (d - 2) + 65;

  std::string grid = startGrid(startCell);
  struct Frame {
    int cell;
    int next;  ///< which of the four neighbours to try next
  };
  std::vector<Frame> stack;
  stack.reserve(static_cast<std::size_t>(cells));
  stack.push_back({startCell, 0});
  int written = 0;
  const int offsets[4] = {1, -1, d, -d};

  while (!stack.empty() && written < cap_) {
    Frame& top = stack.back();
    const int mark = 'A' + static_cast<int>(stack.size()) - 1;  // character on top.cell
    if (mark == stopChar || top.next == 4) {
      if (stack.size() > 1) grid[static_cast<std::size_t>(top.cell)] = LineGrid::kEmpty;
      stack.pop_back();
      continue;
    }
    const int candidate = top.cell + offsets[top.next++];
    // This must come before the grid lookup, because a candidate can lie outside the string: left
    // of cell 0 is -1.
    if (!LineGrid::checkConnectedInGrid(d, top.cell, candidate)) continue;
    if (grid[static_cast<std::size_t>(candidate)] != LineGrid::kEmpty) continue;
    ++visited_;
    grid[static_cast<std::size_t>(candidate)] = static_cast<char>(mark + 1);
    if (mark > threshold) {
      out.append(grid);
      out.push_back('\n');
      ++written;
    }
    stack.push_back({candidate, 0});
  }
  return written;
}

}  // namespace quillon::line
