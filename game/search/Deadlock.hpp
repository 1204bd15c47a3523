/** @file Deadlock warnings: the boxes that make a position unsolvable, never a false alarm. */
#pragma once

#include <optional>
#include <vector>

#include "game/core/Board.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// What a deadlock check found.
struct DeadlockReport {
  bool dead = false;               ///< the position cannot be solved
  bool exact = false;              ///< the hint table said so (otherwise a pattern did)
  std::vector<rules::Cell> boxes;  ///< the boxes that cause it, row-major order
};

/// Finds positions of one level that cannot be solved. Before the hint table is ready it
/// knows two patterns, each a proof: a box on a dead cell (no target reachable from it by
/// pushes even alone in the room) and a frozen box off target (held on both axes by walls,
/// dead cells or other frozen boxes). Both count only when the level has as many boxes as
/// targets, since a spare box may rest anywhere. With a ready table it is exact. It never
/// warns about a position that can be solved.
class Deadlock {
 public:
  /// Prepares the checks for the level whose start board is given; a level that cannot be
  /// searched (open, too large) gets no pattern warnings.
  explicit Deadlock(const rules::Board& level);

  /// Checks `now`; `table` (may be null) makes the answer exact once it is ready. Boxes named
  /// for an exact-only answer are the boxes off target, since no smaller culprit is proved.
  [[nodiscard]] DeadlockReport check(const rules::Board& now, const HintTable* table = nullptr) const;

 private:
  std::optional<SearchGrid> grid_;
};

}  // namespace quillon::search
