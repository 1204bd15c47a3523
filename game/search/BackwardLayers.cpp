/** @file A shortest solution read off a backward search's exact depths, step by step. */
#include "game/search/BackwardLayers.hpp"

namespace quillon::search {

std::optional<BackwardLayers::Next> BackwardLayers::next(State s, int lastBox) const {
  const int d = depth(s);
  if (d <= 0) return std::nullopt;
  std::optional<Next> best;
  int rank = 99;
  for (auto dir : rules::kDirections) {
    const auto stepped = grid_.step(s, dir);
    if (!stepped) continue;
    const State t = stepped->state;
    const bool push = stepped->push;
    const int a = t.player;
    if (depth(t) != d - 1) continue;
    const int r = push ? (a == lastBox ? 0 : 2) : 1;
    if (r < rank) {
      rank = r;
      best = Next{{dir, push}, t, push ? static_cast<int>(grid_.next(a, dir)) : -1};
    }
  }
  return best;
}

std::string BackwardLayers::solution(State s) const {
  std::string out;
  int d = depth(s);
  if (d < 0) return out;
  int lastBox = -1;
  while (d > 0) {
    const auto step = next(s, lastBox);
    if (!step) return {};  // cannot happen for a finished layer; guards a corrupt table
    out.push_back(rules::solutionLetter(step->step));
    if (step->boxNowAt >= 0) lastBox = step->boxNowAt;
    s = step->state;
    --d;
  }
  return out;
}

}  // namespace quillon::search
