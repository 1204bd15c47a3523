/** @file The box puzzle's move rules on a flat grid of cells. */
#include "game/core/Board.hpp"

#include <algorithm>

namespace quillon::rules {

// Turns map text into a grid of flag bytes and moves the figure and its boxes on it. Parsing fills
// the cells and counts boxes, targets and boxes on targets once. From then on a step goes through
// apply, which asks classify first and changes the board only when the step is legal. Both apply
// and undo move boxes through removeBox and addBox, which keep the counts current, so solved
// compares two numbers instead of scanning the grid.
Board Board::parse(const std::vector<std::string>& rows) {
  Board b;
  b.height_ = static_cast<int>(rows.size());
  for (const auto& r : rows) b.width_ = std::max(b.width_, static_cast<int>(r.size()));
  // All cells start at 0, so the columns past the end of a short row count as empty cells.
  b.cells_.assign(static_cast<std::size_t>(b.width_) * static_cast<std::size_t>(b.height_), 0);
  for (int r = 0; r < b.height_; ++r) {
    bool playerInRow = false;
    const auto& line = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(line.size()); ++c) {
      std::uint8_t& f = b.cells_[b.index({r, c})];
      switch (line[static_cast<std::size_t>(c)]) {
        case '#': f = kWall; break;
        case '$': f = kBox; break;
        case '.': f = kTarget; break;
        case '*': f = kBox | kTarget; break;
        // The cell becomes a target even when an earlier figure in the same row keeps the figure's
        // place.
        case '+': f = kTarget; [[fallthrough]];
        case '@':
          if (!playerInRow) {
            b.player_ = {r, c};
            b.hasPlayer_ = true;
            playerInRow = true;
          }
          break;
        default: break;
      }
      if (f & kBox) ++b.boxes_;
      if (f & kTarget) ++b.targets_;
      if ((f & kBox) && (f & kTarget)) ++b.boxesOnTargets_;
    }
  }
  return b;
}

Board Board::parseText(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // A final line feed adds no row: for "#\n" the second search starts at 2, the text's size, finds
  // nothing and leaves one row.
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) rows.emplace_back(text.substr(start));
      break;
    }
    rows.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parse(rows);
}

bool Board::hasBox(Cell c) const noexcept {
  if (inside(c)) return cells_[index(c)] & kBox;
  return std::find(outsideBoxes_.begin(), outsideBoxes_.end(), c) != outsideBoxes_.end();
}

std::vector<Cell> Board::boxCells() const {
  std::vector<Cell> out;
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c)
      if (cells_[index({r, c})] & kBox) out.push_back({r, c});
  // A box pushed again while outside is erased and appended anew, so this tail follows the latest
  // pushes, not row order.
  out.insert(out.end(), outsideBoxes_.begin(), outsideBoxes_.end());
  return out;
}

std::vector<Cell> Board::targetCells() const {
  std::vector<Cell> out;
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c)
      if (cells_[index({r, c})] & kTarget) out.push_back({r, c});
  return out;
}

StepKind Board::classify(Direction d) const noexcept {
  if (!hasPlayer_) return StepKind::Blocked;
  const Cell a = player_.moved(d);
  if (isWall(a)) return StepKind::Blocked;
  if (!hasBox(a)) return StepKind::Walk;
  return isFree(a.moved(d)) ? StepKind::Push : StepKind::Blocked;
}

// Requires a box at c: apply knows it from classify, undo from hasBox. Without one the counts
// would drift, and the outside list would have no entry to erase.
void Board::removeBox(Cell c) {
  if (inside(c)) {
    auto& f = cells_[index(c)];
    f = static_cast<std::uint8_t>(f & ~kBox);
    --boxes_;
    if (f & kTarget) --boxesOnTargets_;
  } else {
    outsideBoxes_.erase(std::find(outsideBoxes_.begin(), outsideBoxes_.end(), c));
  }
}

void Board::addBox(Cell c) {
  if (inside(c)) {
    auto& f = cells_[index(c)];
    f = static_cast<std::uint8_t>(f | kBox);
    ++boxes_;
    if (f & kTarget) ++boxesOnTargets_;
  } else {
    // No target lies outside the grid, so only the list grows; boxCount adds its size to boxes_.
    outsideBoxes_.push_back(c);
  }
}

std::optional<Step> Board::apply(Direction d) {
  switch (classify(d)) {
    case StepKind::Blocked: return std::nullopt;
    case StepKind::Walk: player_ = player_.moved(d); return Step{d, false};
    case StepKind::Push: {
      // The box's cell is worked out from the figure's old cell, so player_ may change only after
      // the box has moved.
      const Cell a = player_.moved(d);
      removeBox(a);
      addBox(a.moved(d));
      player_ = a;
      return Step{d, true};
    }
  }
  return std::nullopt;
}

void Board::undo(Step step) {
  if (!hasPlayer_) return;
  // Taken before the figure moves back. After a push right from column 2 the figure is in column 3
  // and the box in 4; undo returns them to 2 and 3.
  const Cell boxCell = player_.moved(step.direction);
  player_ = player_.moved(opposite(step.direction));
  if (step.push && hasBox(boxCell)) {
    removeBox(boxCell);
    addBox(boxCell.moved(opposite(step.direction)));
  }
}

std::optional<std::vector<Step>> Board::play(std::string_view solution) {
  std::vector<Step> steps;
  steps.reserve(solution.size());
  for (char letter : solution) {
    const auto d = directionFromSolutionLetter(letter);
    if (!d) continue;
    const auto step = apply(*d);
    // The steps already taken stay on the board but are not returned, so a caller that needs the
    // start state must keep a copy.
    if (!step) return std::nullopt;
    steps.push_back(*step);
  }
  return steps;
}

std::vector<std::string> Board::rows() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(height_));
  for (int r = 0; r < height_; ++r) {
    std::string line;
    for (int c = 0; c < width_; ++c) {
      const auto f = cells_[index({r, c})];
      const bool here = hasPlayer_ && player_ == Cell{r, c};
      char ch = ' ';
      if (f & kWall) ch = '#';
      else if ((f & kBox) && (f & kTarget)) ch = '*';
      else if (f & kBox) ch = '$';
      else if (here) ch = (f & kTarget) ? '+' : '@';
      else if (f & kTarget) ch = '.';
      line.push_back(ch);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A row of spaces becomes an empty string but is still added, so row numbers hold. Boxes and a
    // figure outside the grid do not appear.
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace quillon::rules
