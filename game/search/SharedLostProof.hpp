/** @file The level's lost-position proof shared by the hint and the deadlock warning: its tables built once, and the
 * verdicts already reached. */
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/State.hpp"

namespace quillon::search {

/// What the hint and the deadlock warning of one level both need: the LostProof with its pair
/// and triple tables, and what was proved about the positions the player stands on. Whoever
/// needs the tables first builds them, for both: a thread's build() helps the build under way
/// and waits only for another thread's piece of it, while a bounded build() (a frame's slice)
/// never waits and does its share when no one else holds the build. A verdict kept by one is
/// found by the other for the same position only (the same boxes, the figure in the same
/// region), so neither proves again what the other proved. Every call may come from any thread.
class SharedLostProof {
 public:
  /// A build() budget without bound: the tables to their end, unless stopped.
  static constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
  /// A piece of the tables' search held under the lock, in positions (some 30 ns each
  /// natively): what another thread waits for at most.
  static constexpr std::size_t kChunk = 32768;

  /// Costs the room's numbering only; the tables come with build().
  explicit SharedLostProof(const rules::Board& level);

  /// Whether a board has this level's walls and targets.
  [[nodiscard]] bool sameRoom(const rules::Board& now) const { return skip_->sameRoom(now); }
  /// False for a level the proof cannot take (see LostProof::active).
  [[nodiscard]] bool active() const noexcept { return skip_->active(); }
  /// Works at most about `steps` more positions of the tables' search; the proof with its
  /// tables once they are complete, else null (a stop request, a bound reached, or a bounded
  /// call while another holds the build).
  [[nodiscard]] std::shared_ptr<const LostProof> build(std::size_t steps, engine::StopToken stop = {});
  /// The proof with its tables once built, else null; never waits.
  [[nodiscard]] std::shared_ptr<const LostProof> ready() const;

  /// What is known about a position.
  struct Known {
    LostProof::Verdict verdict;
    /// For Unknown: the positions a lost-position search kept without settling it, so that
    /// a search with no higher cap need not be made again.
    std::size_t searched = 0;
  };
  /// Keeps what a proof found about `s`, a position of `proof`'s level; Unknown only for a
  /// search that reached its cap (not one that was stopped). A settled verdict is never
  /// replaced by Unknown.
  void keep(const LostProof& proof, State s, Known known);
  /// What was kept about `s` (a position of `proof`'s level), else nothing.
  [[nodiscard]] std::optional<Known> find(const LostProof& proof, State s) const;

 private:
  // The position in board cells, the figure on its region's first cell: the same key
  // whichever proof of the room numbered it.
  [[nodiscard]] std::optional<std::string> keyOf(const LostProof& proof, State s) const;

  std::shared_ptr<const LostProof> skip_;  // the room's numbering without the tables
  mutable std::mutex buildLock_;           // held while a piece of the tables is built
  std::shared_ptr<LostProof> building_;    // the builders' alone until complete
  mutable std::mutex lock_;                // guards done_ and the kept verdicts
  std::shared_ptr<const LostProof> done_;
  struct Kept {
    std::string key;
    Known known;
  };
  // The last few positions asked about: the board, and the undos a hint counts back.
  std::array<Kept, 8> kept_;
  std::size_t next_ = 0;
};

}  // namespace quillon::search
