/** @file The standard move text of a solution (LURD, capitals for pushes): export, and import checked by replay. */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Board.hpp"

namespace quillon::search {

/// What an imported move text amounts to on a level.
struct MoveImport {
  std::vector<rules::Step> steps;  ///< the steps it takes, as far as it could be replayed
  bool solves = false;             ///< the board is solved after the last step
  bool casesAgree = true;          ///< every letter's case says rightly whether it pushes
  std::string problem;             ///< empty when every letter was read and taken
};

/// Move texts in the common form: one letter per step, u d l r for a walk and U D L R for a
/// push. Readers elsewhere ignore the case; import does too, but says when it disagrees.
class MoveText {
 public:
  static constexpr std::size_t kMaxLetters = std::size_t{1} << 20;

  /// The move text of steps, e.g. the player's history or a solver's answer.
  [[nodiscard]] static std::string write(const std::vector<rules::Step>& steps);

  /// Replays a move text on `level`. White space (line breaks included) is skipped; any
  /// other character than u d l r (either case), a text longer than kMaxLetters letters, or
  /// a letter the rules block stops the import with a problem naming the letter's place.
  [[nodiscard]] static MoveImport read(const rules::Board& level, std::string_view text);
};

}  // namespace quillon::search
