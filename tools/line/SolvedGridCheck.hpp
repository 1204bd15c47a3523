/** @file SolvedGridCheck.hpp The solved-grid check with its path tracer, shared by the checker and the transformer. */
#pragma once

#include <string>
#include <string_view>

namespace quillon::line {

/// Decides whether a grid text is a valid solved grid: every colour traceable from its first
/// end point (in index order) to its second, and the traces together passing every cell.
/// The fields are public because the tools that own a check expose them as their own.
///
/// The tracer follows a line by colour alone and gives up after 51 steps, so lines longer
/// than 52 cells never count as complete; where a line touches itself the tracer takes the
/// first matching neighbour in the order right, left, below, above.
class SolvedGridCheck {
 public:
  static constexpr int kMaxSteps = 51;

  std::string LevelData;  ///< the grid under check
  std::string GameData;   ///< working copy: path cells start as "#" and fill in as traces pass
  int Dimension = 0;
  int PrePosition = -1;
  int EndPosition = 0;
  int UpperLetterCount = 0;
  int CompletedLineCount = 0;

  /// True for a valid solved grid. A text that is empty or not D x D characters long is
  /// never valid: a level line with a stray character (a carriage return, a lost cell)
  /// must not pass.
  [[nodiscard]] bool CheckIsGoodLevel(std::string_view level);
  /// True when the trace from end point `StartPoint` reaches the other end point.
  [[nodiscard]] bool CompletedAllLines(int StartPoint);
  /// Next cell of the line from `startPosition`, or `startPosition` itself when none.
  [[nodiscard]] int FindNextPoint(int startPosition) const;
};

}  // namespace quillon::line
