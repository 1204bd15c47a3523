/** @file Cell-by-cell climbing of one finished room towards a deeper start. */
#include "authoring/RoomRefiner.hpp"

#include <algorithm>
#include <array>
#include <variant>

#include "game/search/BackwardSearch.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::authoring {

// Takes a finished room as map rows and climbs, by small random changes, towards one whose deepest
// start lies further from solved. fromRows sets the room on a fixed canvas; refineRoom then loops:
// mutated makes a changed copy, tidy refuses broken ones, rows draws the copy as a map and
// deepestStart searches that map backwards. A copy that is no shallower replaces the current room,
// so the kept room, its rows and its depth move together. Chance comes from one seeded Random, so
// the order of draws is part of what makes a climb repeatable.
std::optional<RoomCells> RoomCells::fromRows(const std::vector<std::string>& rows, std::string& error) {
  std::vector<std::string> plain = rows;
  for (auto& line : plain)
    for (auto& ch : line) {
      if (ch == '$') ch = ' ';
      if (ch == '*') ch = '.';
    }
  auto built = search::SearchGrid::build(rules::Board::parse(plain));
  if (auto* e = std::get_if<std::string>(&built)) {
    error = *e;
    return std::nullopt;
  }
  const auto& grid = std::get<search::SearchGrid>(built);
  int top = kHeight, left = kWidth, bottom = -1, right = -1;
  for (int i = 0; i < grid.size(); ++i) {
    top = std::min(top, grid.cell(i).row);
    bottom = std::max(bottom, grid.cell(i).row);
    left = std::min(left, grid.cell(i).column);
    right = std::max(right, grid.cell(i).column);
  }
  const int height = bottom - top + 1, width = right - left + 1;
  // At most 14 by 24 floor cells, so that the canvas's outermost ring stays wall, as tidy demands.
  if (height > kHeight - 2 || width > kWidth - 2) {
    error = "the room is larger than a screen holds";
    return std::nullopt;
  }
  // Centred on the canvas, so it can grow on every side.
  const int dr = (kHeight - height) / 2 - top, dc = (kWidth - width) / 2 - left;
  // Floor rows 3 to 7, for example, have height 5 and dr = (16 - 5) / 2 - 3 = 2, so they land on
  // canvas rows 5 to 9.
  RoomCells room;
  for (int i = 0; i < grid.size(); ++i) {
    const auto c = grid.cell(i);
    room.at(c.row + dr, c.column + dc) = search::SearchGrid::holdsBox(grid.targets(), i) ? kTarget : kFloor;
  }
  return room;
}

// Crops to the floor's extent plus one cell on each side. Without floor, bottom stays -1 and the
// result is empty.
std::vector<std::string> RoomCells::drawn() const {
  int top = kHeight, left = kWidth, bottom = -1, right = -1;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c)
      if (isFloor(r, c)) {
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
  std::vector<std::string> out;
  bool figure = false;
  for (int r = top - 1; r <= bottom + 1 && bottom >= 0; ++r) {
    std::string line;
    for (int c = left - 1; c <= right + 1; ++c) {
      const char cell = at(r, c);
      // The first plain floor cell in reading order becomes '@'. Were the whole floor targets
      // there would be no figure, which tidy's count check rules out.
      line += cell == kTarget ? '.' : cell == kWall ? '#' : figure ? ' ' : '@';
      if (cell == kFloor) figure = true;
    }
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> RoomCells::rows() const {
  auto out = drawn();
  RoomGenerator::dropOutsideWalls(out);
  return out;
}

int RoomCells::targetCount() const noexcept {
  return static_cast<int>(std::count(cells_.begin(), cells_.end(), kTarget));
}

int RoomCells::floorCount() const noexcept {
  return static_cast<int>(cells_.size()) - static_cast<int>(std::count(cells_.begin(), cells_.end(), kWall));
}

bool RoomCells::tidy(const RoomShape& shape) const {
  const int floor = floorCount();
  const int targets = targetCount();
  // Three targets, for example, need at least 7 floor cells. Passing this check also means some
  // floor exists, so `first` is set before the flood below starts from it.
  if (targets == 0 || floor < targets + 4 || floor < shape.minFloor || floor > shape.maxFloor ||
      floor > search::SearchGrid::kMaxCells)
    return false;
  int top = kHeight, left = kWidth, bottom = -1, right = -1, first = -1;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      if (!isFloor(r, c)) continue;
      // With no floor on the edge ring, the flood's steps of one cell or one row neither leave the
      // canvas nor wrap into the next row.
      if (r == 0 || c == 0 || r == kHeight - 1 || c == kWidth - 1) return false;
      const int walls = !isFloor(r - 1, c) + !isFloor(r + 1, c) + !isFloor(r, c - 1) + !isFloor(r, c + 1);
      if (walls >= 3) return false;
      if (first < 0) first = r * kWidth + c;
      top = std::min(top, r);
      bottom = std::max(bottom, r);
      left = std::min(left, c);
      right = std::max(right, c);
    }
  // The extent plus a wall on both sides: floor rows 3 to 8 make 8 - 3 + 3 = 8 map rows, which
  // allow up to 14 columns (14 * 9 = 126 against 8 * 16 = 128).
  if (!RoomGenerator::fitsScreen(bottom - top + 3, right - left + 3)) return false;
  // This needs drawn(), not rows(): rows() turns outside walls into spaces, which hasOpenArea
  // would count as floor.
  if (!shape.allowOpenAreas && RoomGenerator::hasOpenArea(drawn())) return false;
  // One stretch of floor.
  std::vector<char> seen(cells_.size(), 0);
  std::vector<int> stack{first};
  seen[static_cast<std::size_t>(first)] = 1;
  int reached = 0;
  while (!stack.empty()) {
    const int k = stack.back();
    stack.pop_back();
    ++reached;
    for (const int n : {k - kWidth, k + kWidth, k - 1, k + 1})
      if (isFloor(n / kWidth, n % kWidth) && !seen[static_cast<std::size_t>(n)]) {
        // Marked when pushed, not when popped, so a cell reached from two sides is counted once
        // and `reached` can be compared with `floor`.
        seen[static_cast<std::size_t>(n)] = 1;
        stack.push_back(n);
      }
  }
  return reached == floor;
}

void RoomCells::changeOnce(Random& random, bool targetsMayChange) {
  std::vector<int> openable, plain, targets;
  for (int r = 1; r + 1 < kHeight; ++r)
    for (int c = 1; c + 1 < kWidth; ++c) {
      const int k = r * kWidth + c;
      const char cell = at(r, c);
      if (cell == kTarget) targets.push_back(k);
      if (cell == kFloor) plain.push_back(k);
      if (cell == kWall && (isFloor(r - 1, c) || isFloor(r + 1, c) || isFloor(r, c - 1) || isFloor(r, c + 1)))
        openable.push_back(k);
    }
  const auto pick = [&](const std::vector<int>& from) {
    return from[static_cast<std::size_t>(random.below(static_cast<int>(from.size())))];
  };
  // Of kinds 0 to 9, four open a wall, three wall up plain floor and three move a target; 10 and
  // 11 add and remove one. Targets are not walled up, since that choice draws from `plain`. If
  // nothing can be opened, kinds 0 to 3 fall through to walling up.
  const int kind = random.below(targetsMayChange ? 12 : 10);
  if (kind == 10 && !plain.empty()) {
    cells_[static_cast<std::size_t>(pick(plain))] = kTarget;
  } else if (kind == 11 && !targets.empty()) {
    cells_[static_cast<std::size_t>(pick(targets))] = kFloor;
  } else if (kind < 4 && !openable.empty()) {
    cells_[static_cast<std::size_t>(pick(openable))] = kFloor;
  } else if (kind < 7 && !plain.empty()) {
    cells_[static_cast<std::size_t>(pick(plain))] = kWall;
  } else if (kind < 10 && !targets.empty() && !plain.empty()) {
    const int from = pick(targets);
    // Drawn even when kind 9 replaces it below; skipping the draw would shift the later random
    // numbers and change the climb a seed gives.
    int to = pick(plain);
    if (kind == 9) {
      // Next door, when that cell is free floor.
      const int step = std::array{-kWidth, kWidth, -1, 1}[static_cast<std::size_t>(random.below(4))];
      const int next = from + step;  // targets never lie on the canvas edge
      if (cells_[static_cast<std::size_t>(next)] != kFloor) return;
      to = next;
    }
    cells_[static_cast<std::size_t>(from)] = kFloor;
    cells_[static_cast<std::size_t>(to)] = kTarget;
  }
}

// The second change, made one time in three, builds on the first, and callers judge just the
// outcome. That lets a room pass through an untidy state: one cell opened in a straight wall is a
// nook with three walls, but two side by side have two walls each.
RoomCells RoomCells::mutated(Random& random, bool targetsMayChange) const {
  RoomCells next = *this;
  next.changeOnce(random, targetsMayChange);
  if (random.below(3) == 0) next.changeOnce(random, targetsMayChange);
  return next;
}

namespace {

// The deepest start of a room, or -1 when the search does not finish within the budget.
int deepestStart(const std::vector<std::string>& rows, std::size_t budget) {
  auto built = search::SearchGrid::build(rules::Board::parse(rows));
  auto* grid = std::get_if<search::SearchGrid>(&built);
  if (!grid) return -1;
  search::BackwardSearch search(*grid, budget);
  search.run();
  // A search cut off by the budget may not have met the deepest position, so its depth is not
  // reported.
  return search.complete() ? search.maxDepth() : -1;
}

}  // namespace

RefineResult refineRoom(const std::vector<std::string>& rows, const RefineSettings& settings, std::uint64_t seed,
                        const std::function<bool(int, int)>& progress) {
  RefineResult result;
  auto room = RoomCells::fromRows(rows, result.error);
  if (!room) return result;
  if (!room->tidy(settings.shape)) {
    result.error = "the start room breaks the generator's rules (nooks, open areas, size)";
    return result;
  }
  result.rows = room->rows();
  result.depth = deepestStart(result.rows, settings.stateBudget);
  if (result.depth < 0) {
    result.error = "the backward search of the start room does not finish within its budget";
    return result;
  }
  // A room with 4 targets and both settings 0 gets the range 4 to 4, which turns off adding and
  // removing; a maximum of 6 gives 4 to 6. A maximum below the minimum is raised to it.
  const int minTargets = settings.minTargets > 0 ? settings.minTargets : room->targetCount();
  const int maxTargets = std::max(minTargets, settings.maxTargets > 0 ? settings.maxTargets : room->targetCount());
  Random random(seed);
  for (int step = 0; step < settings.steps && result.depth < settings.goal; ++step) {
    result.steps = step + 1;
    RoomCells next = room->mutated(random, minTargets < maxTargets);
    // These checks cost little next to a backward search, so they come first. A refused change
    // still counts as a step.
    if (!next.tidy(settings.shape) || next.targetCount() < minTargets || next.targetCount() > maxTargets) continue;
    auto nextRows = next.rows();
    const int depth = deepestStart(nextRows, settings.stateBudget);
    // Also refuses an unfinished search: its -1 lies below the current depth, which is at least 0
    // here.
    if (depth < result.depth) continue;
    *room = next;
    result.rows = std::move(nextRows);
    result.depth = depth;
    // Called after the change is stored, so stopping here still returns the newest room.
    if (progress && !progress(step + 1, depth)) break;
  }
  result.reached = result.depth >= settings.goal;
  return result;
}

}  // namespace quillon::authoring
