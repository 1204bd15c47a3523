/** @file The box puzzle's board as a value: walls, boxes, targets, the figure, and the move rules. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Direction.hpp"

namespace quillon::rules {

/// A grid cell: row 0 is the first map row, column 0 the first character of a row.
struct Cell {
  int row = 0;
  int column = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
  [[nodiscard]] Cell moved(Direction d) const noexcept { return {row + rowDelta(d), column + columnDelta(d)}; }
};

/// The one implementation of the box puzzle's move rules, used by the game's figure, the
/// solver, the generator and the solution checks alike. It depends on the standard library only.
///
/// Map characters: '#' wall, '$' box, '.' target, '*' box on a target, '@' figure,
/// '+' figure on a target; every other character (space included) is an empty cell.
/// Rows may differ in length; the board is as wide as the longest row.
///
/// Rules, as the game applies them:
///  - a cell is *free* when it holds nothing or only a target, *holds a box* when a box stands
///    on it, *blocking* when it is a wall; cells outside the map text are free, so a figure
///    on an open map may leave the text, and a box pushed out of it stays where it was pushed;
///  - a step walks when the next cell is free, pushes when it holds a box and the cell behind
///    that box is free, and is blocked otherwise (wall, or a box behind the box);
///  - the board is solved when every target holds a box (so a board without targets counts as
///    solved; the game adds its own conditions: a box must have moved and a step been taken).
///
/// When the map holds several figure cells, the first one of the last row holding one wins,
/// as the level reader places the figure. A board without a figure blocks every step.
class Board {
 public:
  Board() = default;

  /// Builds a board from map rows. Never fails: unknown characters are empty cells.
  [[nodiscard]] static Board parse(const std::vector<std::string>& rows);
  /// Builds a board from map text (rows separated by line feeds).
  [[nodiscard]] static Board parseText(std::string_view text);

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] bool inside(Cell c) const noexcept {
    return c.row >= 0 && c.column >= 0 && c.row < height_ && c.column < width_;
  }

  [[nodiscard]] bool isWall(Cell c) const noexcept { return flags(c) & kWall; }
  [[nodiscard]] bool isTarget(Cell c) const noexcept { return flags(c) & kTarget; }
  [[nodiscard]] bool hasBox(Cell c) const noexcept;
  /// Free in the sense of the rules: neither a wall nor a box.
  [[nodiscard]] bool isFree(Cell c) const noexcept { return !isWall(c) && !hasBox(c); }

  [[nodiscard]] bool hasPlayer() const noexcept { return hasPlayer_; }
  /// The figure's cell; only meaningful when hasPlayer().
  [[nodiscard]] Cell player() const noexcept { return player_; }

  [[nodiscard]] int targetCount() const noexcept { return targets_; }
  [[nodiscard]] int boxCount() const noexcept { return boxes_ + static_cast<int>(outsideBoxes_.size()); }
  [[nodiscard]] int boxesOnTargets() const noexcept { return boxesOnTargets_; }
  /// Every target holds a box (true for a board without targets).
  [[nodiscard]] bool solved() const noexcept { return boxesOnTargets_ == targets_; }

  /// Cells holding a box, in row-major order (boxes pushed off the map text last).
  [[nodiscard]] std::vector<Cell> boxCells() const;
  [[nodiscard]] std::vector<Cell> targetCells() const;

  /// Walk, push or blocked for a step in direction d; changes nothing.
  [[nodiscard]] StepKind classify(Direction d) const noexcept;
  /// Takes the step if it is legal and returns what was taken, or nothing when blocked.
  std::optional<Step> apply(Direction d);
  /// Takes back a step that was taken last: the figure moves back one cell against the
  /// step's direction and, for a push, the box now standing in front of the figure (in the
  /// push direction) is pulled back with it. A push whose box is gone moves the figure only.
  void undo(Step step);

  /// Plays solution letters (u d l r, either case); other characters are skipped, as the
  /// game's playback skips them. Returns the steps taken, or nothing if a letter was blocked
  /// (the board is then left where that letter stopped it).
  std::optional<std::vector<Step>> play(std::string_view solution);

  /// The board as map rows in the same characters it was read from, trailing spaces removed.
  [[nodiscard]] std::vector<std::string> rows() const;

  friend bool operator==(const Board&, const Board&) = default;

 private:
  static constexpr std::uint8_t kWall = 1;
  static constexpr std::uint8_t kBox = 2;
  static constexpr std::uint8_t kTarget = 4;

  [[nodiscard]] std::uint8_t flags(Cell c) const noexcept {
    return inside(c) ? cells_[index(c)] : std::uint8_t{0};
  }
  [[nodiscard]] std::size_t index(Cell c) const noexcept {
    return static_cast<std::size_t>(c.row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c.column);
  }
  void removeBox(Cell c);
  void addBox(Cell c);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> cells_;
  std::vector<Cell> outsideBoxes_;  // boxes pushed off the map text; rare, so a plain list
  Cell player_{};
  bool hasPlayer_ = false;
  int targets_ = 0;
  int boxes_ = 0;
  int boxesOnTargets_ = 0;
};

}  // namespace quillon::rules
