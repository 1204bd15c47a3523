/** @file The move-optimal solver: A* over push states with deadlock pruning and a memory bound. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/BackwardLayers.hpp"
#include "game/search/PairTable.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/TripleTable.hpp"

namespace quillon::search {

/// How the solver proves a level. Forward: A* from the start, quick on roomy levels with
/// short solutions. Backward: breadth-first pulls from the solved positions until the start is
/// reached, quick on cramped levels whose A* queue fills with equal-cost states (it needs as
/// many boxes as targets and a start that is not solved; otherwise the forward search runs).
/// Auto: a short forward run first (it settles the roomy levels at once); then the backward
/// search (a box set at a time where the room allows, see backwardSearch()) grows in half the
/// budget, with a short forward run towards its finished layers once it holds some 1.6
/// million positions (many cramped levels end there) and again each time its positions
/// double from 3 million on; when it passes its half, the forward search towards what it
/// finished: the first proof wins.
enum class SolveMode { Forward, Backward, Auto };

struct SolveLimits {
  std::size_t maxBytes = std::size_t{4} << 30;  ///< states, nodes and queue together
  std::uint64_t maxExpanded = 0;                ///< 0: no limit (the forward search)
  SolveMode mode = SolveMode::Forward;
  std::uint64_t autoForwardExpanded = 20000;  ///< the Auto mode's first forward run
  std::uint64_t autoMeetFrom = 3 << 19;       ///< the growing backward search's states at the first run towards it
  std::uint64_t autoMeetExpanded = 50000;     ///< the least cap of every run towards it
  std::uint64_t autoGrowthFrom = 3 << 20;     ///< its states at the second run, doubling for each later one
  std::uint64_t autoGrowthShare = 128;        ///< the cap of each run towards it: its states / this
  engine::StopToken stop;                     ///< a stop request ends the search with Status::Stopped
};

struct SolveResult {
  enum class Status { Solved, Unsolvable, OutOfMemory, NodeLimit, BadLevel, Stopped };
  Status status = Status::BadLevel;
  std::string message;   ///< readable answer, e.g. why the search stopped
  std::string solution;  ///< solution letters, lower case walks, upper case pushes
  int moves = 0;
  int pushes = 0;
  std::uint64_t expanded = 0;   ///< states taken from the queue
  std::uint64_t generated = 0;  ///< successor states produced
  std::size_t peakBytes = 0;
  SolveMode provedBy = SolveMode::Forward;  ///< the search that gave this answer (never Auto)
};

/// "forward", "backward" or "auto".
[[nodiscard]] const char* modeName(SolveMode mode) noexcept;

/// Finds a solution with the fewest moves (every step counts, as the game's step counter
/// does) and proves it: the search runs over push states (box set and the figure's exact cell
/// after a push), each edge costing the walk to the pushing cell plus one. A* with an
/// admissible, consistent bound (each push moves one box by one cell, so the cheapest
/// assignment of targets to distinct boxes in push distances never overestimates) makes the
/// first solved state taken from the queue optimal.
/// Pruning that keeps optimality: boxes never enter cells from which no target can be
/// reached, and a push that freezes a box off target is dropped (both only when there are
/// as many boxes as targets, since a spare box may rest anywhere), and a state whose boxes
/// can be assigned to the targets in no way is never queued.
/// Like the game, a level counts as solved only after a push: a board that starts solved
/// still needs its boxes moved off and back.
class Solver {
 public:
  [[nodiscard]] static SolveResult solve(const rules::Board& board, const SolveLimits& limits = {});
  /// The room of `board` as the searches see it, or the answer at once: a board that cannot
  /// be searched, more targets than boxes, a stop already requested. solve() starts so.
  [[nodiscard]] static std::variant<SearchGrid, SolveResult> prepare(const rules::Board& board,
                                                                     const SolveLimits& limits);

  /// The forward search from `start` towards a backward search that stopped early (its
  /// finished layers hold the exact distance of every state up to its depth): a state found
  /// there has its exact distance as bound, any other at least that depth plus one, so the
  /// first such state taken from the queue ends a proved shortest solution. This is how a
  /// hint is answered on a level whose full table does not fit.
  [[nodiscard]] static SolveResult solveTowards(const SearchGrid& grid, State start, const BackwardLayers& perimeter,
                                                const SolveLimits& limits);

  /// The answer of a backward search that ended (`found`: it reached the grid's start):
  /// solved, unsolvable when it ran out of positions first, stopped; nothing when it stopped
  /// for memory (the caller decides what follows).
  [[nodiscard]] static std::optional<SolveResult> backwardAnswer(const BackwardLayers& back, bool found,
                                                                 const SearchGrid& grid);
  /// The backward search the solver runs on a room: a box set at a time (BoxSetSearch) where
  /// the room has at most 64 floor cells, else a position at a time (BackwardSearch).
  [[nodiscard]] static std::unique_ptr<BackwardLayers> backwardSearch(const SearchGrid& grid, std::size_t byteBudget);
  /// Whether an answer settles a proof: not a state limit or a memory bound, after which a
  /// stage of the auto mode goes on to the next.
  [[nodiscard]] static bool settled(const SolveResult& r) noexcept;

  /// The tables of lost positions the forward search drops pushes by, worked out once per
  /// search from the room alone.
  struct PushChecks {
    explicit PushChecks(const SearchGrid& grid) : pairs(grid), triples(grid) {}
    /// Tables built elsewhere for the same room's numbering.
    PushChecks(PairTable p, TripleTable t) : pairs(std::move(p)), triples(std::move(t)) {}
    PairTable pairs;
    TripleTable triples;
  };
  /// Whether the forward search drops the push of the box on `box` onto `dest` (the boxes
  /// before it: `boxesBefore`; the figure then stands on `box`) because every position it
  /// leads to is lost: a dead cell, a box frozen off target, a lost pair. Every pruning of
  /// pushes is here, so that each one is checked against the plain search by the same tests.
  [[nodiscard]] static bool dropsPush(const SearchGrid& grid, const PushChecks& checks, int box, int dest,
                                      std::uint64_t boxesBefore) noexcept;
};

}  // namespace quillon::search
