/** @file What a stored solution does on its level: replay check, pushes, box changes, difficulty. */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/Board.hpp"

namespace quillon::authoring {

/// Figures of one solution replayed on its level with the game's own rules.
struct LevelMetrics {
  bool solves = false;      ///< every letter legal, solved after the last one and not before
  std::string problem;      ///< why not, when it does not
  int moves = 0;
  int pushes = 0;
  int boxes = 0;
  int boxChanges = 0;       ///< pushes of a box other than the one pushed just before (the first push is not a change)
  int boxesPushed = 0;      ///< distinct boxes the solution moves
  double difficulty = 0;    ///< see measure()

  /// Replays `solution` on `board`. The game notices completion after the push that fills
  /// the last target, so a solution whose prefix already solves the board would never be
  /// played to its end: that counts as a fault here.
  [[nodiscard]] static LevelMetrics measure(const rules::Board& board, std::string_view solution);

  /// The difficulty measure: box changes dominate (they predict how hard people find a
  /// level far better than length), pushes break ties between levels with equal changes.
  [[nodiscard]] static double difficultyOf(int boxChanges, int pushes) noexcept {
    return boxChanges + pushes / 100.0;
  }
};

/// A key equal for two maps that are the same up to rotation and mirroring: the smallest of
/// the eight transformed maps, as text. Figure cells count, so the same room with the figure
/// elsewhere is another level.
[[nodiscard]] std::string canonicalMap(const std::vector<std::string>& rows);
/// The same key for the room alone: walls and targets, without boxes and figure, so every
/// start of one room gives the same key.
[[nodiscard]] std::string canonicalRoom(std::vector<std::string> rows);

}  // namespace quillon::authoring
