/** @file SolvedGridCheck.cpp The solved-grid check with its path tracer, shared by the checker and the transformer. */
#include "tools/line/SolvedGridCheck.hpp"

#include <array>

#include "tools/line/LineGrid.hpp"

namespace quillon::line {

// Checks a solved grid by tracing each colour from an upper-case end point through its lower-case
// cells. CheckIsGoodLevel loads the grid and a copy with the path cells blanked, then
// CompletedAllLines walks each line by asking FindNextPoint for one cell at a time and restores
// the cells it passes. A blank left at the end is a cell no trace reached. The methods share the
// fields, so the tracing calls need a grid loaded first.
bool SolvedGridCheck::CheckIsGoodLevel(std::string_view level) {
  UpperLetterCount = 0;
  CompletedLineCount = 0;
  LevelData.assign(level);
  GameData.assign(level);
  for (char& c : GameData)
    if (LineGrid::isLowerLetter(c)) c = LineGrid::kEmpty;
  Dimension = LineGrid::dimensionOf(level.size());
  if (!LineGrid::isSquare(level.size())) return false;

  std::array<bool, 256> finished{};
  const int n = static_cast<int>(LevelData.size());
  for (int p = 0; p < n; ++p) {
    const char letter = LevelData[static_cast<std::size_t>(p)];
    // A finished colour skips its second end point and so counts once. If the first trace fails,
    // the second end point is counted too, giving 2 letters against at most 1 completed line, and
    // the grid is rejected.
    if (!LineGrid::isUpperLetter(letter) || finished[static_cast<unsigned char>(letter)]) continue;
    if (CompletedAllLines(p)) {
      ++CompletedLineCount;
      finished[static_cast<unsigned char>(letter)] = true;
    }
    ++UpperLetterCount;
  }
  if (GameData.find(LineGrid::kEmpty) != std::string::npos) return false;
  // A grid without end points has no line to draw: it is no level, however full it is.
  return UpperLetterCount > 0 && UpperLetterCount == CompletedLineCount;
}

bool SolvedGridCheck::CompletedAllLines(int StartPoint) {
  // No candidate cell is -1, so the position left by the previous trace cannot block the first
  // step.
  PrePosition = -1;
  int a = StartPoint;
  const char target = LevelData[static_cast<std::size_t>(StartPoint)];
  for (int step = 0; step < kMaxSteps; ++step) {
    const int b = FindNextPoint(a);
    EndPosition = b;
    if (b == a) return false;
    auto& cell = GameData[static_cast<std::size_t>(b)];
    if (cell == LineGrid::kEmpty) cell = LevelData[static_cast<std::size_t>(b)];
    PrePosition = a;
    // Only the end points are upper case, so an exact match means an end point; coming back round
    // to the starting one does not complete the line.
    if (LevelData[static_cast<std::size_t>(b)] == target) return b != StartPoint;
    a = b;
  }
  return false;
}

int SolvedGridCheck::FindNextPoint(int startPosition) const {
  const int length = static_cast<int>(LevelData.size());
  const int d = Dimension;
  if (d <= 0) return startPosition;
  const char colour = LineGrid::toLower(LevelData[static_cast<std::size_t>(startPosition)]);
  const int row = startPosition / d;
  const int candidates[4] = {startPosition + 1, startPosition - 1, startPosition + d, startPosition - d};
  for (int k = 0; k < 4; ++k) {
    const int c = candidates[k];
    if (c < 0 || c > length - 1 || c == PrePosition) continue;
    // Keeps sideways steps in their row: on a 5-wide grid, cell 4 plus 1 is cell 5, which starts
    // row 1.
    if (k < 2 && c / d != row) continue;
    if (LineGrid::toLower(LevelData[static_cast<std::size_t>(c)]) == colour) return c;
  }
  return startPosition;
}

}  // namespace quillon::line
