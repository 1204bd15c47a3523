/** @file Fuzzing the line-drawing rules with touch sequences: any grid, any presses, moves and lifts. */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/line/LineBoard.hpp"
#include "tools/line/LineGrid.hpp"

using namespace quillon::line;

// The input: a grid up to the first line feed, then one byte per touch (its low two bits the
// phase, the rest the cell, with a few cells outside the grid on either side).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  std::string grid = input.substr(0, std::min(end, LineGrid::kMaxCells));
  if (grid.empty()) return 0;
  const int cells = static_cast<int>(grid.size());
  LineBoard board(grid);
  for (std::size_t i = end == std::string::npos ? size : end + 1; i < size; ++i) {
    const int cell = static_cast<int>(data[i] >> 2U) % (cells + 4) - 2;
    switch (data[i] & 3U) {
      case 0:
        board.touchBegan(cell);
        break;
      case 1:
      case 2:
        board.touchMoved(cell, LineGrid::squareName(cell));
        break;
      default: {
        const LineSummary s = board.touchEnded();
        if (s.lines < 0 || s.empties < 0 || s.endPoints < 0 || s.empties > cells) std::abort();
      }
    }
  }
  (void)board.touchEnded();
  return 0;
}
