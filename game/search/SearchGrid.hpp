/** @file A room's floor as the searches see it: numbered cells, neighbours, push distances. */
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/core/Board.hpp"
#include "game/search/StateTable.hpp"

namespace quillon::search {

/// The floor of a closed room, numbered 0..size()-1, the cells where a box can stand being
/// the bit positions of a 64-bit box set. Built from a Board; the move rules are the Board's,
/// restated on cell numbers so the searches can run a few million steps per second.
///
/// A room of at most 64 floor cells is numbered row-major, every cell a box cell. A roomier
/// one numbers its box cells first (0..boxCells()-1, row-major among themselves): the cells
/// from which a box alone can still reach a target, the targets and the start's box cells.
/// The other cells only the figure can use: with as many boxes as targets, a box pushed onto
/// one can never reach a target, so no position worth searching holds a box there.
class SearchGrid {
 public:
  /// At most this many box cells: a box set is 64 bits.
  static constexpr int kMaxCells = 64;
  /// At most this many floor cells: a cell number is a byte, and kNone is taken.
  static constexpr int kMaxFloor = 254;
  static constexpr std::uint8_t kNone = 0xFF;
  static constexpr std::uint16_t kFar = 0xFFFF;

  /// Whether the set `boxes` holds cell `cell`; false for a figure-only cell (64 or more,
  /// kNone too) or a negative one, which no box set can hold.
  [[nodiscard]] static constexpr bool holdsBox(std::uint64_t boxes, int cell) noexcept {
    return static_cast<unsigned>(cell) < unsigned{kMaxCells} && ((boxes >> cell) & 1u) != 0;
  }

  /// The floor reachable from the figure, ignoring boxes. Refuses (with a readable message)
  /// a board without a figure, an open outline, boxes and targets outside the figure's floor,
  /// more than 254 floor cells, more than 64 box cells, or a room of more than 64 floor cells
  /// whose box and target counts differ (a spare box may rest on any cell).
  static std::variant<SearchGrid, std::string> build(const rules::Board& board);

  [[nodiscard]] int size() const noexcept { return static_cast<int>(cells_.size()); }
  [[nodiscard]] rules::Cell cell(int i) const noexcept { return cells_[static_cast<std::size_t>(i)]; }
  /// Neighbouring floor cell of cell i in direction d, or kNone.
  [[nodiscard]] std::uint8_t next(int i, rules::Direction d) const noexcept {
    return next_[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)];
  }
  [[nodiscard]] std::uint64_t targets() const noexcept { return targets_; }
  [[nodiscard]] State start() const noexcept { return start_; }
  [[nodiscard]] int boxCount() const noexcept { return boxCount_; }
  [[nodiscard]] int targetCount() const noexcept { return targetCount_; }
  /// How many cells a box can stand on: they are numbered 0..boxCells()-1, the figure-only
  /// cells after them. All of size() in a room of at most 64 floor cells.
  [[nodiscard]] int boxCells() const noexcept { return boxCells_; }
  /// Box cells from which a box, alone in the room, can reach no target.
  [[nodiscard]] std::uint64_t deadCells() const noexcept { return dead_; }
  /// Whether a box, alone in the room, can reach no target from cell c: a dead box cell, or
  /// a figure-only cell.
  [[nodiscard]] bool isDead(int c) const noexcept { return c >= boxCells_ || holdsBox(dead_, c); }
  /// Fewest pushes that bring a box alone in the room from cell c onto target cell t.
  [[nodiscard]] std::uint16_t pushDistance(int c, int t) const noexcept {
    return pushDistance_[static_cast<std::size_t>(t) * cells_.size() + static_cast<std::size_t>(c)];
  }
  /// Whether the box on `cell` can never be pushed again: on each axis a wall, two dead cells,
  /// or a box that is itself frozen (with this one counted as a wall) holds it. Cells in
  /// `asWall` count as walls. A frozen box off target means the position is lost when there
  /// are as many boxes as targets.
  [[nodiscard]] bool frozen(int cell, std::uint64_t boxes, std::uint64_t asWall = 0) const noexcept;
  /// A lower bound on the moves that solve a position with these boxes: each target needs a
  /// box of its own and each push moves one box one cell, so the cheapest assignment of
  /// targets to distinct boxes, costed in push distances, never overestimates (and one push
  /// lowers it by at most one, so it is consistent). It is kFar or more when no assignment
  /// reaches every target: the position is then lost.
  [[nodiscard]] int lowerBound(std::uint64_t boxes) const noexcept;
  /// Each target's nearest and second nearest box of one box set, in push distances (in the
  /// targets' order; kFar and kNone where there is none): from them lowerBoundAfter() bounds
  /// every box set one push away in a pass over the targets.
  struct NearestBoxes {
    std::uint64_t boxes;
    std::array<std::uint16_t, kMaxCells> best, second;
    std::array<std::uint8_t, kMaxCells> bestBox, secondBox;
  };
  void nearestBoxes(std::uint64_t boxes, NearestBoxes& out) const noexcept;
  /// lowerBound() of the box set whose nearest boxes are `near` with the box on `from` moved
  /// to the free box cell `to`, when each target's nearest box is then a box of its own (that
  /// assignment is then the cheapest, and kFar when a target has no box that can reach it),
  /// or, with as many boxes as targets, when each box's nearest target is one of its own; -1
  /// when neither, and lowerBound() must decide.
  [[nodiscard]] int lowerBoundAfter(const NearestBoxes& near, int from, int to) const noexcept;
  /// Fewest moves, walks and pushes, that bring the box on box cell `box` onto any target
  /// with the figure starting on `figure` and no other box in the room; kFar when it cannot.
  [[nodiscard]] std::uint16_t loneBoxMoves(int box, int figure) const noexcept {
    return loneBoxMoves_[static_cast<std::size_t>(box) * cells_.size() + static_cast<std::size_t>(figure)];
  }
  /// A lower bound on the moves that solve state s that counts walks: any solution, played in
  /// the room with one box taken away, is still a solution for the box left, as long, its
  /// pushes of the others now plain steps onto free floor. So no box needs more moves than
  /// the whole solution, and the largest loneBoxMoves() of the boxes never overestimates;
  /// being an exact distance in that emptier room, one move lowers it by at most one. Only
  /// with as many boxes as targets, where every box ends on one; 0 otherwise.
  [[nodiscard]] int walkingBound(State s) const noexcept;
  /// Floor index of a grid cell, or kNone.
  [[nodiscard]] std::uint8_t indexOf(rules::Cell c) const noexcept;
  /// The state of a board in this room's numbering: nothing when the figure, a box or the
  /// box count does not fit the room (another level's board, or a figure off the floor), or
  /// when a box stands on a figure-only cell (see strandedBoxes()).
  [[nodiscard]] std::optional<State> stateOf(const rules::Board& board) const;
  /// The boxes of a board of this room that stand on figure-only cells, row-major. With as
  /// many boxes as targets (always so in a room that has such cells) each of them makes the
  /// position lost; no state holds such a board.
  [[nodiscard]] std::vector<rules::Cell> strandedBoxes(const rules::Board& board) const;
  /// The board of a state: the original walls with these boxes and this figure cell.
  [[nodiscard]] rules::Board boardOf(State s) const;
  /// Map rows of a state in the pack's characters.
  [[nodiscard]] std::vector<std::string> rowsOf(State s) const;

  /// Calls f(box, direction, dest, stand) for every push the rules allow from a position with
  /// these boxes, given the walk distances `dist` from the figure: the figure can reach
  /// `stand` behind the box and `dest` in front of it is floor without a box. The solver's
  /// successors are these pushes (less the ones its pruning drops).
  template <typename F>
  void forEachPush(std::uint64_t boxes, const std::array<std::uint16_t, kMaxFloor>& dist, F&& f) const {
    for (std::uint64_t bb = boxes; bb; bb &= bb - 1) {
      const int box = std::countr_zero(bb);
      for (auto d : rules::kDirections) {
        const auto dest = next(box, d);
        const auto stand = next(box, rules::opposite(d));
        if (dest == kNone || stand == kNone || holdsBox(boxes, dest) || dist[stand] == kFar) continue;
        f(box, d, static_cast<int>(dest), static_cast<int>(stand));
      }
    }
  }

  /// One step of the figure in state s, as the rules take it: the new state and whether it
  /// pushed, or nothing when blocked or when it would push a box onto a figure-only cell
  /// (a lost position, which no state holds).
  struct Stepped {
    State state;
    bool push = false;
  };
  [[nodiscard]] std::optional<Stepped> step(State s, rules::Direction d) const noexcept;

  /// Walk distances from cell `from` over floor not holding a box; kFar where unreachable.
  void walkDistances(int from, std::uint64_t boxes, std::array<std::uint16_t, kMaxFloor>& out) const noexcept;

 private:
  SearchGrid() = default;
  // Numbers the floor cells in this order: cells_, index_ and next_.
  void number(const std::vector<rules::Cell>& order);
  // Fills the push distances to these targets; returns, per cell, whether a box alone there
  // reaches one of them.
  std::vector<char> measurePushes(const std::vector<int>& targets);
  // Fills loneBoxMoves_ by a breadth-first search back from every box on a target.
  void measureLoneBox();
  // With as many boxes as targets, the assignment when each box's nearest target is a target
  // of its own: the sum of those distances (kFar when a box reaches none); -1 otherwise.
  [[nodiscard]] int eachBoxItsNearestTarget(std::uint64_t boxes) const noexcept;
  [[nodiscard]] bool blocked(int cell, rules::Direction a, rules::Direction b, std::uint64_t boxes,
                             std::uint64_t asWall) const noexcept;
  std::vector<rules::Cell> cells_;
  std::vector<std::array<std::uint8_t, 4>> next_;
  std::vector<std::uint64_t> around_;  // each cell's floor neighbours as a bit set
  std::vector<std::uint8_t> index_;    // grid cell -> floor index
  std::vector<std::string> walls_;     // the map rows with only walls kept
  int width_ = 0;
  int height_ = 0;
  int boxCells_ = 0;
  std::uint64_t targets_ = 0;
  std::uint64_t dead_ = 0;
  State start_{};
  // Counted once: every push the forward search weighs asks whether they are equal, and a
  // build for any processor counts bits by a library call.
  int boxCount_ = 0;
  int targetCount_ = 0;
  std::vector<std::uint16_t> pushDistance_;
  std::vector<std::uint16_t> loneBoxMoves_;  // box cell * size() + figure cell
  std::vector<std::uint8_t> nearestTarget_;  // per box cell, the first of its nearest targets
  std::vector<std::uint16_t> nearestTargetPushes_;
};

[[nodiscard]] constexpr std::uint64_t bit(int i) noexcept { return std::uint64_t{1} << i; }

}  // namespace quillon::search
