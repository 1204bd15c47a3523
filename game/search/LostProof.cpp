/** @file Lost groups of one, two and three boxes, and the search that proves the rest. */
#include "game/search/LostProof.hpp"

#include <array>
#include <bit>
#include <variant>

#include "game/search/StateTable.hpp"

namespace quillon::search {

LostProof::LostProof(const rules::Board& level) : room_(roomOf(level)) {
  auto built = SearchGrid::build(level);
  auto* g = std::get_if<SearchGrid>(&built);
  if (!g || g->boxCount() != g->targetCount()) return;
  grid_.emplace(std::move(*g));
  pairs_.emplace(*grid_);
  triples_.emplace(*grid_);
}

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

std::uint64_t LostProof::culprits(State s) const noexcept {
  if (!active()) return 0;
  std::uint64_t group = 0;
  for (std::uint64_t b = s.boxes & ~grid_->targets(); b; b &= b - 1) {
    const int cell = std::countr_zero(b);
    if ((grid_->deadCells() & bit(cell)) || grid_->frozen(cell, s.boxes)) group |= bit(cell);
  }
  if (group) return group;
  for (std::uint64_t b = s.boxes; b; b &= b - 1) {
    const int cell = std::countr_zero(b);
    for (std::uint64_t o = s.boxes & ~(bit(cell) | (bit(cell) - 1)); o; o &= o - 1)
      if (!pairs_->solvable(cell, std::countr_zero(o), s.player)) return bit(cell) | bit(std::countr_zero(o));
  }
  return triples_->lost(s.boxes, s.player);
}

bool LostProof::lostAfterPush(std::uint64_t boxes, int dest, int player) const noexcept {
  if (!active()) return false;
  if (grid_->isDead(dest) || (!(grid_->targets() & bit(dest)) && grid_->frozen(dest, boxes))) return true;
  return pairs_->lostWith(dest, boxes, player) || triples_->lostWith(dest, boxes, player) != 0;
}

LostProof::Verdict LostProof::prove(State s, std::size_t maxStates, engine::StopToken stop) const {
  if (!active()) return Verdict::Unknown;
  if (culprits(s) || grid_->lowerBound(s.boxes) >= SearchGrid::kFar) return Verdict::Lost;
  if ((s.boxes & grid_->targets()) == grid_->targets()) return Verdict::Solvable;
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist{};
  // Positions are told apart by the figure's region, named by its first cell: which cell of a
  // region the figure stands on does not change what can be solved, and merging them keeps
  // the search several times smaller than the solver's.
  const auto region = [&](std::uint64_t boxes, int player) {
    grid_->walkDistances(player, boxes, dist);
    for (int i = 0; i < grid_->size(); ++i)
      if (dist[static_cast<std::size_t>(i)] != SearchGrid::kFar) return static_cast<std::uint8_t>(i);
    return static_cast<std::uint8_t>(player);
  };
  // Each slot of the table takes 16 bytes and it grows by doubling up to three quarters full.
  StateTable seen(maxStates * 32, std::size_t{1} << 12);
  std::vector<State> stack{State{s.boxes, region(s.boxes, s.player)}};
  std::uint32_t none = 0;
  if (seen.insert(stack.back(), none) == StateTable::Insert::Full) return Verdict::Unknown;
  std::size_t expanded = 0;
  while (!stack.empty()) {
    const State at = stack.back();
    stack.pop_back();
    if ((++expanded & 255) == 0 && stop.stop_requested()) return Verdict::Unknown;
    grid_->walkDistances(at.player, at.boxes, dist);
    std::array<State, SearchGrid::kMaxCells * 4> next;
    std::size_t count = 0;
    bool solved = false;
    grid_->forEachPush(at.boxes, dist, [&](int box, rules::Direction, int dest, int) {
      if (solved || grid_->isDead(dest)) return;
      const std::uint64_t boxes = (at.boxes & ~bit(box)) | bit(dest);
      if (lostAfterPush(boxes, dest, box)) return;
      if ((boxes & grid_->targets()) == grid_->targets()) solved = true;
      next[count++] = State{boxes, static_cast<std::uint8_t>(box)};
    });
    if (solved) return Verdict::Solvable;
    for (std::size_t k = 0; k < count; ++k) {
      if (grid_->lowerBound(next[k].boxes) >= SearchGrid::kFar) continue;
      const State n{next[k].boxes, region(next[k].boxes, next[k].player)};
      std::uint32_t value = 0;
      const auto ins = seen.insert(n, value);
      if (ins == StateTable::Insert::Full || seen.size() > maxStates) return Verdict::Unknown;
      if (ins == StateTable::Insert::Added) stack.push_back(n);
    }
  }
  return Verdict::Lost;
}

}  // namespace quillon::search
