/** @file Proofs that a position cannot be solved, fast enough for a hint and a push: groups of boxes that are lost
 * alone, and a small search over what is left. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/PairTable.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"
#include "game/search/TripleTable.hpp"

namespace quillon::search {

/// Sound checks that a position of one level is lost, for levels with as many boxes as
/// targets (a spare box may rest anywhere, so there nothing here ever calls a position lost).
/// A group of boxes is lost when, with every other box taken away, it can no longer reach
/// targets: taking boxes away only frees the figure's way, so the whole position is lost too.
/// The groups known are one box (on a dead cell, or frozen off target), two (the pair table)
/// and three (the triple table). Many lost positions have no such group at the start but get
/// one after every push, such as a figure shut in a pocket whose every way out spoils the
/// rest; prove() finds those by a search that drops every push leaving a lost group.
/// Building costs what the two tables cost (at most about 16 ms on the shipped levels); every
/// call after that reads only the object, so any number of threads may ask at once. Without
/// the tables (Tables::Skip) it costs only the room's numbering and knows the single boxes.
class LostProof {
 public:
  enum class Tables { Build, Skip };
  explicit LostProof(const rules::Board& level, Tables tables = Tables::Build);

  /// False for a level whose room cannot be searched or that has a spare box or target.
  [[nodiscard]] bool active() const noexcept { return grid_.has_value(); }
  /// Whether the pair and triple tables were built.
  [[nodiscard]] bool hasTables() const noexcept { return checks_ != nullptr; }
  /// The pair and triple tables as the forward search takes them, once built (else null).
  [[nodiscard]] const std::shared_ptr<const Solver::PushChecks>& pushChecks() const noexcept { return checks_; }
  /// Whether `grid` numbers the room as this proof does, so that its tables fit `grid`.
  [[nodiscard]] bool sameNumbering(const SearchGrid& grid) const noexcept;
  /// For a proof made with Tables::Skip, before anyone asks it: builds the tables, at most
  /// about `steps` positions of the triples' search (the pairs, about a millisecond, count as
  /// one slice) a call; returns whether they are complete. A build without threads spreads
  /// them over frames this way.
  bool buildTables(std::size_t steps);
  /// Whether a board has this level's walls and targets.
  [[nodiscard]] bool sameRoom(const rules::Board& now) const { return roomOf(now) == room_; }
  /// Whether another proof is of a level with this one's walls and targets.
  [[nodiscard]] bool sameRoom(const LostProof& other) const noexcept { return other.room_ == room_; }
  /// The state of a board of this level's room (same walls and targets), else nothing.
  [[nodiscard]] std::optional<State> stateOf(const rules::Board& now) const;
  /// The room's numbering; only for an active proof.
  [[nodiscard]] const SearchGrid& grid() const { return *grid_; }

  /// The cells of a lost group of boxes in this position; 0 when none is found. A few
  /// microseconds: cheap enough for every push.
  [[nodiscard]] std::uint64_t culprits(State s) const noexcept;
  /// Whether the push that just brought a box onto `dest`, leaving the figure on `player`,
  /// made a lost group with that box. The solver's pruning may drop such a push. A push onto a
  /// figure-only cell is lost whatever `boxes` says (a box set cannot hold that cell).
  [[nodiscard]] bool lostAfterPush(std::uint64_t boxes, int dest, int player) const noexcept;
  /// The same position with the figure on the first cell of its region: which cell of a
  /// region the figure stands on does not change what can be solved.
  [[nodiscard]] State normalized(State s) const noexcept;

  enum class Verdict {
    Lost,      ///< proved: no sequence of moves solves the position
    Solvable,  ///< a way to a solved board was found (not a shortest one)
    Unknown    ///< the search passed `maxStates` or was asked to stop
  };
  /// Searches every position the pushes can reach (the figure's region, not its cell, tells
  /// two apart), dropping every push that leaves a lost group; a search that ends without a
  /// solved board is a proof. At most `maxStates` positions are kept. A LostSearch in one slice.
  [[nodiscard]] Verdict prove(State s, std::size_t maxStates, engine::StopToken stop = {}) const;

 private:
  // The room's walls and targets as map rows, so that boards of another level are told apart.
  [[nodiscard]] static std::string roomOf(const rules::Board& board);
  std::optional<SearchGrid> grid_;
  std::shared_ptr<const Solver::PushChecks> checks_;  // the pair and triple tables once complete
  std::optional<PairTable> pairs_;                    // the tables while buildTables() fills them
  std::optional<TripleTable> growing_;
  std::string room_;
};

}  // namespace quillon::search
