/** @file Fuzzing the line-puzzle readers and grid operations: pack and one-line levels, transforms, the solved-grid
 * check. */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/line/LineFiles.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/LineTransform.hpp"
#include "tools/line/SolvedGridCheck.hpp"

using namespace quillon::line;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int level = 1 + data[0] % 60;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto lines = LineFiles::splitLines(text);
  std::string grid;
  if (const auto pack = LineFiles::readPackLevel(lines, level)) grid = pack->gridText();
  // Both readers run on every input that gets here, but the pack's grid wins; the one-line level
  // counts only when grid is still empty.
  if (const auto one = LineFiles::readOneLineLevel(lines, level); grid.empty() && one) grid = LineFiles::trim(*one);
  // Raw text stands in when neither reader gave a grid, so the checks below still have cells to
  // work on.
  if (grid.empty()) grid = std::string(text.substr(0, LineGrid::kMaxCells));
  if (grid.size() > LineGrid::kMaxCells) return 0;  // the tools refuse such grids

  const std::size_t d = static_cast<std::size_t>(LineGrid::dimensionOf(grid.size()));
  // d must be the whole part of the square root: 30 cells need d = 5, since 25 <= 30 < 36.
  if (d * d > grid.size() || (d + 1) * (d + 1) <= grid.size()) std::abort();
  // The transforms get only the full square, 25 of those 30 cells.
  const std::string square = grid.substr(0, d * d);
  if (LineTransform::RotateLeft(LineTransform::RotateRight(square)) != square) std::abort();
  if (LineTransform::FlipV(LineTransform::FlipV(square)) != square) std::abort();
  if (LineTransform::FlipH(LineTransform::FlipH(square)) != square) std::abort();
  (void)LineTransform::splitByLine(grid);
  (void)LineTransform::CheckColorNumbers(grid);
  SolvedGridCheck check;
  // The count is read after the check has run on this grid; accepting a grid with none counted is
  // a failure.
  if (check.CheckIsGoodLevel(grid) && check.UpperLetterCount == 0) std::abort();
  return 0;
}
