/** @file Lost groups of one, two and three boxes, and the search that proves the rest. */
#include "game/search/LostProof.hpp"

#include <array>
#include <bit>
#include <limits>
#include <variant>

#include "game/search/LostSearch.hpp"

namespace quillon::search {

// Leaves grid_ empty when the room cannot be searched or has unequal box and target counts;
// active() is then false and the queries below give their neutral answers. room_ is set either
// way, so sameRoom() still works.
LostProof::LostProof(const rules::Board& level, Tables tables) : room_(roomOf(level)) {
  auto built = SearchGrid::build(level);
  auto* g = std::get_if<SearchGrid>(&built);
  if (!g || g->boxCount() != g->targetCount()) return;
  grid_.emplace(std::move(*g));
  if (tables == Tables::Skip) return;
  checks_ = std::make_shared<const Solver::PushChecks>(*grid_);
}

bool LostProof::sameNumbering(const SearchGrid& grid) const noexcept {
  if (!grid_ || grid.size() != grid_->size() || grid.boxCells() != grid_->boxCells()) return false;
  for (int i = 0; i < grid.size(); ++i)
    if (!(grid.cell(i) == grid_->cell(i))) return false;
  return true;
}

// The first call builds the pair table and only sets up the triples, whatever `steps` is; later
// calls grow them. An inactive proof has nothing to build and returns true at once.
bool LostProof::buildTables(std::size_t steps) {
  if (!grid_ || checks_) return true;
  if (!pairs_) {
    pairs_.emplace(*grid_);
    growing_.emplace(*grid_, TripleTable::Build::InSlices);
    return false;
  }
  if (!growing_->grow(*grid_, steps)) return false;
  // checks_ is set only from complete tables, so hasTables() stays false while they grow.
  checks_ = std::make_shared<const Solver::PushChecks>(std::move(*pairs_), std::move(*growing_));
  pairs_.reset();
  growing_.reset();
  return true;
}

// Boxes and figure are left out, so the text stays the same throughout play.
std::string LostProof::roomOf(const rules::Board& board) {
  std::string out;
  for (int r = 0; r < board.height(); ++r) {
    for (int c = 0; c < board.width(); ++c)
      out.push_back(board.isWall({r, c}) ? '#' : board.isTarget({r, c}) ? '.' : ' ');
    out.push_back('\n');
  }
  return out;
}

std::optional<State> LostProof::stateOf(const rules::Board& now) const {
  if (!active() || !sameRoom(now)) return std::nullopt;
  return grid_->stateOf(now);
}

// Goes from single boxes to pairs to triples and returns the first group found, except that all
// lost single boxes are gathered together.
std::uint64_t LostProof::culprits(State s) const noexcept {
  if (!active()) return 0;
  std::uint64_t group = 0;
  for (std::uint64_t b = s.boxes & ~grid_->targets(); b; b &= b - 1) {
    const int cell = std::countr_zero(b);
    if ((grid_->deadCells() & bit(cell)) || grid_->frozen(cell, s.boxes)) group |= bit(cell);
  }
  if (group || !hasTables()) return group;
  for (std::uint64_t b = s.boxes; b; b &= b - 1) {
    const int cell = std::countr_zero(b);
    // Keeps only boxes on higher-numbered cells, so each pair is asked once: for cell 5 the mask
    // clears bits 0 to 5.
    for (std::uint64_t o = s.boxes & ~(bit(cell) | (bit(cell) - 1)); o; o &= o - 1)
      if (!checks_->pairs.solvable(cell, std::countr_zero(o), s.player)) return bit(cell) | bit(std::countr_zero(o));
  }
  return checks_->triples.lost(s.boxes, s.player);
}

bool LostProof::lostAfterPush(std::uint64_t boxes, int dest, int player) const noexcept {
  if (!active()) return false;
  // The dead test comes first because a figure-only cell has no place in a box set.
  if (grid_->isDead(dest) || (!(grid_->targets() & bit(dest)) && grid_->frozen(dest, boxes))) return true;
  return hasTables() &&
         (checks_->pairs.lostWith(dest, boxes, player) || checks_->triples.lostWith(dest, boxes, player) != 0);
}

State LostProof::normalized(State s) const noexcept {
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist{};
  grid_->walkDistances(s.player, s.boxes, dist);
  // If the figure reaches cells 3, 7 and 9, the result is 3, so LostSearch stores one state per
  // region.
  for (int i = 0; i < grid_->size(); ++i)
    if (dist[static_cast<std::size_t>(i)] != SearchGrid::kFar) return State{s.boxes, static_cast<std::uint8_t>(i)};
  return s;
}

LostProof::Verdict LostProof::prove(State s, std::size_t maxStates, engine::StopToken stop) const {
  LostSearch search(*this, s, maxStates);
  // With this slice size advance() cannot run out of its allowance, so it returns a verdict and
  // the dereference holds.
  return *search.advance(std::numeric_limits<std::size_t>::max(), std::move(stop));
}

}  // namespace quillon::search
