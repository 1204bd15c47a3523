/** @file The deadlock warning of the level in play: quick checks at once, their tables and a proof beside the frames.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/SlicedTask.hpp"
#include "game/core/Board.hpp"
#include "game/search/Deadlock.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/SharedLostProof.hpp"
#include "game/search/State.hpp"

namespace quillon {

/// Which boxes of the board in play leave it unsolvable, worked out so that no frame waits.
/// At a level start only the single boxes are checked (dead cells, frozen boxes: the room's
/// numbering is all they need); the pair and triple tables are built beside the frames and
/// join once there. A board none of the checks settles, nor the hint table, gets the
/// lost-position proof beside the frames (search::DeadlockProof), whose answer names a lost
/// group of boxes; so does a board only the table calls lost (until the group is named, the
/// boxes off target stand for it). A new position cancels the proof under way, so an answer always speaks of
/// the board it was started for; a walk keeps the position as the proof sees it (the
/// figure's region), so the proof and its answer stay. The tables and the verdicts are the
/// level's SharedLostProof, which the hint shares: a position the hint proved lost only has
/// its group looked for, one it proved solvable (or searched as far as this proof would) is
/// not searched again, and what this proof finds the hint finds too. Every warning is a proof:
/// never one for a board that can still be solved. For the main thread only.
class DeadlockWarning {
 public:
  /// `threads` false runs the tables and the proof in slices in poll() even where threads
  /// exist (the browser build's way, for tests on the desktop).
  explicit DeadlockWarning(bool threads = engine::SlicedTask<int>::kSideThreads);

  /// A level starts from `level`: what was under way for the last one is dropped.
  void start(const rules::Board& level);
  /// The boxes that leave `now` unsolvable as far as known now (row-major; empty: none
  /// known), `table` (may be null) making it exact once ready. Starts the proof when nothing
  /// settles it; call again after a poll() that says so.
  [[nodiscard]] std::vector<rules::Cell> check(const rules::Board& now, const search::HintTable* table);
  /// Every frame: takes the tables or the proof's answer once there (between frames without
  /// threads, it first runs a slice of each). True when the last check() may now say more.
  [[nodiscard]] bool poll();
  /// The level's lost-position proof, its tables and verdicts, to share with the hint (null
  /// before the first start()).
  [[nodiscard]] const std::shared_ptr<search::SharedLostProof>& sharedProof() const noexcept { return shared_; }
  /// The tables or a proof are under way.
  [[nodiscard]] bool pending() const noexcept { return tables_.running() || proof_.running(); }
  /// The proof is under way.
  [[nodiscard]] bool proving() const noexcept { return proof_.running(); }
  /// Blocks until the work under way is done; its result comes with the next poll().
  void wait();

 private:
  // A frame's slice of the triple table's search without threads, in positions: some 30 ns
  // each natively, so about a millisecond here and a few on a phone.
  static constexpr std::size_t kTableSlice = search::SharedLostProof::kChunk;
  // Keeps the proof for `position` under way, starting it for another position.
  void follow(const rules::Board& now, std::optional<search::State> position);

  std::optional<search::Deadlock> checks_;
  std::shared_ptr<search::SharedLostProof> shared_;
  engine::SlicedTask<std::shared_ptr<const search::LostProof>> tables_;
  engine::SlicedTask<std::vector<rules::Cell>> proof_;  // a lost group, or nothing found
  std::optional<search::State> provedOn_;               // the position proof_ and group_ speak of
  std::vector<rules::Cell> group_;                      // the group the proof named for provedOn_
  bool withTables_ = false;                             // that proof had the pair and triple tables
};

}  // namespace quillon
