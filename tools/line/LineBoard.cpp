/** @file LineBoard.cpp The line-drawing rules as a pure model: touches in, grid text and links out. */
#include "tools/line/LineBoard.hpp"

#include "tools/line/LineGrid.hpp"

namespace quillon::line {

// Turns touches on cells into drawn links, keeping the grid text and the link list in step. A
// press clears or cuts a line; each further step shifts the drag's end cell into its start cell,
// tests the new cell and then paints and links it; the release counts the move and sums up the
// grid. Upper-case letters are end points and survive all cutting, while lower-case letters are
// painted path cells that turn empty again. Links have a direction, from the cell the drag left to
// the one it entered, and the searches for cutting and completion follow it.
std::string Link::name() const { return LineGrid::linkName(from, to); }

std::string LineSummary::text() const {
  // End points are shown as pairs, so 10 of them with 3 joined lines read "lines:3/5".
  return "lines:" + std::to_string(lines) + "/" + std::to_string(endPoints / 2) +
         "     moves: " + std::to_string(moves);
}

LineBoard::LineBoard(std::string grid) { reset(std::move(grid)); }

void LineBoard::reset(std::string grid) {
  while (!links_.empty()) removeAt(links_.size() - 1);
  grid_ = std::move(grid);
  dimension_ = LineGrid::dimensionOf(grid_.size());
  hasStart_ = hasEnd_ = false;
  startObjectName_.clear();
  endObjectName_.clear();
  isLoop_ = isEnd_ = false;
}

bool LineBoard::inGrid(int cell) const noexcept { return cell >= 0 && static_cast<std::size_t>(cell) < grid_.size(); }

bool LineBoard::neighbours(int a, int b) const noexcept {
  return dimension_ > 0 && inGrid(a) && inGrid(b) && LineGrid::checkConnected(dimension_, a, b);
}

std::optional<int> LineBoard::colourAt(int cell) const {
  if (!inGrid(cell)) return std::nullopt;
  return LineGrid::colourOf(grid_[static_cast<std::size_t>(cell)]);
}

std::optional<std::size_t> LineBoard::firstLeaving(int cell, int colour) const {
  for (std::size_t i = 0; i < links_.size(); ++i)
    if (links_[i].colour == colour && links_[i].from == cell) return i;
  return std::nullopt;
}

std::optional<std::size_t> LineBoard::firstEntering(int cell, int colour) const {
  for (std::size_t i = 0; i < links_.size(); ++i)
    if (links_[i].colour == colour && links_[i].to == cell) return i;
  return std::nullopt;
}

bool LineBoard::hasLink(int from, int to) const {
  for (const auto& l : links_)
    if (l.from == from && l.to == to) return true;
  return false;
}

void LineBoard::removeAt(std::size_t index) {
  // The copy is needed because erasing destroys the element; the handler then runs on a board that
  // no longer holds the link.
  const Link gone = links_[index];
  links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(index));
  if (removed_) removed_(gone);
}

void LineBoard::emptyIfPath(int cell) {
  if (inGrid(cell) && LineGrid::isPathCell(grid_[static_cast<std::size_t>(cell)]))
    grid_[static_cast<std::size_t>(cell)] = LineGrid::kEmpty;
}

std::vector<Link> LineBoard::getLines(int position) const {
  std::vector<Link> out;
  const auto colour = colourAt(position);
  if (!colour) return out;
  for (const auto& l : links_)
    if (l.colour == *colour) out.push_back(l);
  return out;
}

void LineBoard::touchBegan(int cell) {
  if (!inGrid(cell)) return;
  originalNumber_ = cell;
  const char ch = grid_[static_cast<std::size_t>(cell)];
  // A pressed end point starts its colour afresh, while a pressed path cell keeps itself and what
  // leads to it and loses only the part beyond.
  if (LineGrid::isEndPoint(ch))
    deleteAllLine(cell);
  else if (LineGrid::isPathCell(ch))
    deleteLine(cell);
}

bool LineBoard::enter(int cell, char ch) {
  // Another colour's end point (or an item without colour) blocks the step.
  if (ch != LineGrid::kEmpty && ch != LineGrid::toUpper(startValue_) && !LineGrid::isPathCell(ch)) return false;
  if (LineGrid::isPathCell(ch) && ch != LineGrid::toLower(startValue_)) {
    // The order matters, as both calls read the colour from the cell and the second empties it.
    // With b-links 5-6 and 6-7, entering 6 first removes 6-7 and empties 7, then removes 5-6 and
    // empties 6; cell 5 stays painted.
    deleteLine(cell);
    deletePreviousLine(cell);
  }
  return true;
}

void LineBoard::paintAndDraw(int cell, char ch) {
  // Painting comes first because drawLine draws nothing into an empty cell.
  if (!LineGrid::isEndPoint(ch)) grid_[static_cast<std::size_t>(cell)] = LineGrid::toLower(startValue_);
  drawLine();
}

void LineBoard::touchMoved(int cell, std::string_view objectName) {
  if (!inGrid(cell)) return;
  const char ch = grid_[static_cast<std::size_t>(cell)];
  // The first coloured cell only opens the drag; a link needs a second, neighbouring cell.
  if (!hasStart_) {
    if (ch != LineGrid::kEmpty && LineGrid::hasColour(ch)) {
      hasStart_ = true;
      startNumber_ = cell;
      startObjectName_ = std::string(objectName);
      startValue_ = ch;
    }
    return;
  }
  if (!hasEnd_) {
    // The neighbour test must come first, since enter may already cut another line.
    if (!neighbours(cell, startNumber_) || !enter(cell, ch)) return;
    hasEnd_ = true;
    endNumber_ = cell;
    endObjectName_ = std::string(objectName);
    paintAndDraw(cell, ch);
    return;
  }
  if (!neighbours(cell, endNumber_) || !enter(cell, ch)) return;
  startNumber_ = endNumber_;
  startObjectName_ = endObjectName_;
  endNumber_ = cell;
  endObjectName_ = std::string(objectName);
  // Stepping on from a cell the line could not paint (after the line had ended) draws
  // nothing until the drag is back on a cell of its own colour.
  if (grid_[static_cast<std::size_t>(startNumber_)] == LineGrid::kEmpty) return;
  isEnd_ = checkIfStartObjectEnds();
  if (isEnd_) {
    // The line has arrived, so the new cell is not painted; drawLine is still called because
    // stepping back must be able to erase the last link.
    drawLine();
    return;
  }
  paintAndDraw(cell, ch);
}

LineSummary LineBoard::touchEnded() {
  if (inGrid(endNumber_) && LineGrid::isEndPoint(grid_[static_cast<std::size_t>(endNumber_)])) {
    const auto colour = colourAt(endNumber_);
    if (colour && checkMove(originalNumber_, originalNumber_, *colour) == 1) ++moves_;
  }
  hasStart_ = hasEnd_ = false;
  startObjectName_.clear();
  endObjectName_.clear();
  // Taken after the count, so the returned moves include this stroke.
  const LineSummary result = summary();
  isLoop_ = isEnd_ = false;
  return result;
}

void LineBoard::drawLine() {
  if (!hasStart_ || !hasEnd_) return;
  const int s = startNumber_;
  const int e = endNumber_;
  // Moving back over the last link erases it and empties the cell left behind.
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (links_[i].from == e && links_[i].to == s) {
      removeAt(i);
      emptyIfPath(s);
      isEnd_ = false;
      return;
    }
  }
  if (hasLink(s, e)) return;
  if (grid_[static_cast<std::size_t>(e)] == LineGrid::kEmpty) return;
  const auto colour = colourAt(e);
  if (!colour) return;
  for (const auto& l : links_) {
    if (l.colour != *colour) continue;
    // A link of this colour already leaves the entered cell, so the drag has run into its own
    // line. In a 3 x 3 grid with 0-1-2-5-4 drawn, stepping from 4 to 1 removes 1-2, 2-5 and 5-4
    // and adds no link; 0-1 remains.
    if (l.from == e) {
      isLoop_ = true;
      break;
    }
    if (l.to == s && LineGrid::isEndPoint(grid_[static_cast<std::size_t>(s)]) && s != originalNumber_) isEnd_ = true;
  }
  if (isLoop_) {
    // Re-entering the line cuts it back to the entered cell; the drag goes on from there.
    deleteLine(e);
    isLoop_ = false;
    return;
  }
  if (isEnd_) return;
  const auto drawn = LineGrid::colourOf(startValue_);
  if (!drawn) return;
  // The colour comes from the letter the drag started on, so the whole stroke shares one colour.
  links_.push_back(Link{s, e, *drawn});
  if (added_) added_(links_.back());
}

void LineBoard::deleteAllLine(int position) {
  // Read once before the loop, which may empty this very cell.
  const auto colour = colourAt(position);
  if (!colour) return;
  // The index moves on only past a kept link, because a removal shifts the next one into its
  // place.
  for (std::size_t i = 0; i < links_.size();) {
    if (links_[i].colour != *colour) {
      ++i;
      continue;
    }
    emptyIfPath(links_[i].from);
    emptyIfPath(links_[i].to);
    removeAt(i);
  }
}

// Walks the chain forwards from the given cell, emptying each path cell it reaches. The start cell
// keeps its letter, so a line can be continued from there.
void LineBoard::deleteLine(int startPosition) {
  const auto colour = colourAt(startPosition);
  if (!colour) return;
  // Chains never close into a cycle (a link is drawn only into a cell no link leaves), so
  // this ends; the bound only guards the model against a state it cannot reach.
  for (std::size_t guard = links_.size() + 1; guard > 0; --guard) {
    const auto index = firstLeaving(startPosition, *colour);
    if (!index) return;
    const int to = links_[*index].to;
    emptyIfPath(to);
    removeAt(*index);
    startPosition = to;
  }
}

void LineBoard::deletePreviousLine(int position) {
  const auto colour = colourAt(position);
  if (!colour) return;
  const auto index = firstEntering(position, *colour);
  if (!index) return;
  removeAt(*index);
  grid_[static_cast<std::size_t>(position)] = LineGrid::kEmpty;
}

// The pressed end point is where the line begins, so only another end point with a link coming in
// counts as its end.
bool LineBoard::checkIfStartObjectEnds() const {
  if (!inGrid(startNumber_)) return false;
  if (!LineGrid::isEndPoint(grid_[static_cast<std::size_t>(startNumber_)]) || startNumber_ == originalNumber_)
    return false;
  const auto colour = colourAt(startNumber_);
  return colour && firstEntering(startNumber_, *colour).has_value();
}

// Path cells are lower case and so never match an upper-case origin: from "A" at 0 through "a" at
// 1, only the "A" at 2 gives 1. Returning to the origin itself gives 0.
int LineBoard::checkConnect(int originalPosition, int currentPosition, int colour) const {
  if (!inGrid(originalPosition)) return 0;
  const char origin = grid_[static_cast<std::size_t>(originalPosition)];
  for (std::size_t guard = links_.size() + 1; guard > 0; --guard) {
    const auto index = firstLeaving(currentPosition, colour);
    if (!index) return 0;
    const int t = links_[*index].to;
    if (t == originalPosition) return 0;
    if (grid_[static_cast<std::size_t>(t)] == origin) return 1;
    currentPosition = t;
  }
  return 0;
}

int LineBoard::checkMove(int originalPosition, int currentPosition, int colour) const {
  if (!inGrid(originalPosition)) return 0;
  const auto index = firstLeaving(currentPosition, colour);
  if (!index) return 0;
  const int t = links_[*index].to;
  if (grid_[static_cast<std::size_t>(t)] == grid_[static_cast<std::size_t>(originalPosition)]) return 1;
  if (t == originalPosition) return 0;
  return checkConnect(originalPosition, t, colour);
}

int LineBoard::checkLineCompleted() const {
  int joined = 0;
  for (int p = 0; p < static_cast<int>(grid_.size()); ++p) {
    const char ch = grid_[static_cast<std::size_t>(p)];
    // Each joined line counts once, since its links leave only the end point it was drawn from;
    // the other end finds no link to follow and adds 0.
    if (LineGrid::isEndPoint(ch)) joined += checkConnect(p, p, ch - 'A');
  }
  return joined;
}

LineSummary LineBoard::summary() const {
  LineSummary s;
  for (char ch : grid_) {
    if (LineGrid::isEndPoint(ch)) ++s.endPoints;
    if (ch == LineGrid::kEmpty) ++s.empties;
  }
  s.lines = checkLineCompleted();
  s.moves = moves_;
  return s;
}

// Changes the letter only; links touching the cell stay and no handler is called.
void LineBoard::setCell(int cell, char value) {
  if (inGrid(cell)) grid_[static_cast<std::size_t>(cell)] = value;
}

std::string LineBoard::gameDataText() const {
  std::string out;
  out.reserve(grid_.size() * 2);
  for (char ch : grid_) {
    out += ch;
    out += ',';
  }
  return out;
}

}  // namespace quillon::line
