/** @file Deadlock warnings: the boxes that make a position unsolvable, never a false alarm. */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/core/Board.hpp"
#include "game/search/DeadlockProof.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/LostProof.hpp"

namespace quillon::search {

/// What a deadlock check found.
struct DeadlockReport {
  bool dead = false;               ///< the position cannot be solved
  bool exact = false;              ///< the hint table said so (otherwise a pattern did)
  std::vector<rules::Cell> boxes;  ///< the boxes that cause it, row-major order
  /// No check settles it either way: a DeadlockProof (proofFor) may still prove it lost.
  bool open = false;
  /// Only the table calls it lost, so the boxes named are those off target: a DeadlockProof
  /// may name the group that causes it.
  bool byTable = false;
};

/// Finds positions of one level that cannot be solved. Before the hint table is ready (and on
/// a level whose table does not fit) it knows the lost groups of LostProof, each a proof: a
/// box on a dead cell (no target reachable from it by pushes even alone in the room), a frozen
/// box off target (held on both axes by walls, dead cells or other frozen boxes), and two or
/// three boxes that could not all reach targets even alone in the room. They count only when
/// the level has as many boxes as targets, since a spare box may rest anywhere. With a ready
/// table it is exact. It never warns about a position that can be solved. What none of these
/// settles is left to a DeadlockProof, a search for work beside the frames.
class Deadlock {
 public:
  /// Prepares the checks for the level whose start board is given (its pair and triple tables,
  /// at most about 16 ms on the largest rooms); a level that cannot be searched (open, too
  /// large) gets no pattern warnings. With Tables::Skip only the single boxes are checked,
  /// at the cost of the room's numbering, until useTables() brings the rest.
  explicit Deadlock(const rules::Board& level, LostProof::Tables tables = LostProof::Tables::Build);

  /// The checks with the pair and triple tables, built beside the frames: a LostProof of this
  /// level built with its tables (anything else is ignored).
  void useTables(std::shared_ptr<const LostProof> proof);
  [[nodiscard]] bool hasTables() const noexcept { return lost_->hasTables(); }
  /// The LostProof the checks use (with its tables once useTables() brought them).
  [[nodiscard]] const std::shared_ptr<const LostProof>& lostProof() const noexcept { return lost_; }

  /// Checks `now`; `table` (may be null) makes the answer exact once it is ready. Boxes named
  /// for an exact-only answer are the boxes off target, since no smaller culprit is proved.
  [[nodiscard]] DeadlockReport check(const rules::Board& now, const HintTable* table = nullptr) const;

  /// The position of `now` as the proof tells positions apart (the figure's region, not its
  /// cell): the same for every board a walk leads to. Nothing for a board of another room.
  [[nodiscard]] std::optional<State> positionOf(const rules::Board& now) const;
  /// The search for an open report's board; nothing for a board of another room.
  /// `knownLost` when the board is proved lost already: the search then only names the group.
  [[nodiscard]] std::optional<DeadlockProof> proofFor(const rules::Board& now, bool knownLost = false) const;

 private:
  std::shared_ptr<const LostProof> lost_;
};

}  // namespace quillon::search
