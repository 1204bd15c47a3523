/** @file The exact hint table of one level: every position that can still be solved, with its distance in moves. */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/BackwardLayers.hpp"
#include "game/search/ForwardSearch.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"

namespace quillon::search {

/// A backward search over the level's room run to exhaustion: every position (boxes and the
/// figure's exact cell) from which the level can be solved, with its fewest-moves distance.
/// Built once per level; building touches nothing but the new table, so it may run on a
/// background thread (a std::jthread's stop token cancels it) or, through HintTableBuild, in
/// slices between frames. Once built it never changes,
/// so any number of threads may look up at once.
class HintTable {
 public:
  enum class Status {
    Ready,          ///< complete: a position not in it cannot be solved
    OverBudget,     ///< the table would pass its byte budget: kept as far as it got (see partialLookup)
    Cancelled,      ///< a stop request ended the build
    NotSearchable,  ///< the room is open, too large (see SearchGrid::build), or has more boxes than targets
    Building        ///< still being built (HintTableBuild::table()): holds its finished layers, like OverBudget
  };

  /// Builds the table for the level whose start board is given; never throws for a bad
  /// level (the status says why there is no table). `maxBytes` bounds the table and the
  /// search frontiers together.
  [[nodiscard]] static HintTable build(const rules::Board& level, std::size_t maxBytes, engine::StopToken stop = {});

  [[nodiscard]] Status status() const noexcept { return status_; }
  [[nodiscard]] bool ready() const noexcept { return status_ == Status::Ready; }
  /// A readable line about the build: its size, or why it gave up.
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  [[nodiscard]] std::size_t states() const noexcept { return states_; }
  /// Bytes the table holds (its frontiers are released after the build); while it is
  /// building, the table and the frontiers so far.
  [[nodiscard]] std::size_t bytes() const noexcept {
    return status_ == Status::Building ? search_->bytes() + search_->frontierBytes() : bytes_;
  }

  /// The distance of a position in moves and the first step of a shortest solution from it.
  struct Entry {
    int movesLeft = 0;
    std::optional<rules::Step> next;  ///< nothing for a solved position
  };
  /// For a ready table: the entry of `now`, or nothing when `now` cannot be solved. A board
  /// that is not a position of this level's room (another level, figure off the floor) has no
  /// entry either; inRoom() tells the two apart.
  [[nodiscard]] std::optional<Entry> lookup(const rules::Board& now) const;
  [[nodiscard]] bool inRoom(const rules::Board& now) const;
  /// For a ready table, one that gave up over its budget or one still building: the entry of `now` when the table
  /// holds its exact distance (a table that gave up holds every position up to the depth it
  /// finished), else nothing.
  [[nodiscard]] std::optional<Entry> partialLookup(const rules::Board& now) const;
  /// The depth up to which the table holds every solvable position; -1 without a table.
  [[nodiscard]] int finishedDepth() const noexcept { return search_ ? search_->maxDepth() : -1; }
  /// A proved shortest solution of `now` by the forward search, which stops as soon as it
  /// reaches a position of the table (so a table that gave up still shortens the search), in
  /// `maxBytes` of its own; the plain forward search without a table. A stop request ends it
  /// with Status::Stopped.
  [[nodiscard]] SolveResult forwardProof(const rules::Board& now, std::size_t maxBytes,
                                         engine::StopToken stop = {}) const;
  /// The forward search forwardProof() runs from `now` towards this table, to be run in
  /// slices; nothing when the table has no search or `now` is solved or not in its room (the
  /// plain forward search answers those). With `tables`, a lost-position proof of this room
  /// built with its tables, the search takes those tables instead of building its own.
  [[nodiscard]] std::unique_ptr<ForwardSearch> forwardSearch(const rules::Board& now, const SolveLimits& limits,
                                                             const LostProof* tables = nullptr) const;
  /// Whether a box of `now` stands on a cell of this level's room where no box can stand in a
  /// solvable position (a figure-only cell of a roomy room): `now` is then lost, though no
  /// table holds it. Known whatever the build's status, without a look-up.
  [[nodiscard]] bool stranded(const rules::Board& now) const { return grid_ && !grid_->strandedBoxes(now).empty(); }
  /// Whether a ready table says `now` cannot be solved.
  [[nodiscard]] bool unsolvable(const rules::Board& now) const { return ready() && inRoom(now) && !lookup(now); }

 private:
  friend class HintTableBuild;  // builds it, in one piece or in slices
  HintTable() = default;
  std::unique_ptr<SearchGrid> grid_;        // the search keeps a reference, so the grid must not move
  std::unique_ptr<BackwardLayers> search_;  // by box set in a room of at most 64 floor cells
  Status status_ = Status::NotSearchable;
  std::string message_;
  std::size_t states_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace quillon::search
