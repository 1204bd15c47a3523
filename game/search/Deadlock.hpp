/** @file Deadlock warnings: the boxes that make a position unsolvable, never a false alarm. */
#pragma once

#include <vector>

#include "game/core/Board.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/LostProof.hpp"

namespace quillon::search {

/// What a deadlock check found.
struct DeadlockReport {
  bool dead = false;               ///< the position cannot be solved
  bool exact = false;              ///< the hint table said so (otherwise a pattern did)
  std::vector<rules::Cell> boxes;  ///< the boxes that cause it, row-major order
};

/// Finds positions of one level that cannot be solved. Before the hint table is ready (and on
/// a level whose table does not fit) it knows the lost groups of LostProof, each a proof: a
/// box on a dead cell (no target reachable from it by pushes even alone in the room), a frozen
/// box off target (held on both axes by walls, dead cells or other frozen boxes), and two or
/// three boxes that could not all reach targets even alone in the room. They count only when
/// the level has as many boxes as targets, since a spare box may rest anywhere. With a ready
/// table it is exact. It never warns about a position that can be solved.
class Deadlock {
 public:
  /// Prepares the checks for the level whose start board is given (its pair and triple tables,
  /// at most about 16 ms on the largest rooms); a level that cannot be searched (open, too
  /// large) gets no pattern warnings.
  explicit Deadlock(const rules::Board& level);

  /// Checks `now`; `table` (may be null) makes the answer exact once it is ready. Boxes named
  /// for an exact-only answer are the boxes off target, since no smaller culprit is proved.
  [[nodiscard]] DeadlockReport check(const rules::Board& now, const HintTable* table = nullptr) const;

 private:
  LostProof lost_;
};

}  // namespace quillon::search
