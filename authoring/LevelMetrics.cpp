/** @file Replaying a solution with box identities tracked, and the symmetry-free map key. */
#include "authoring/LevelMetrics.hpp"

#include <algorithm>

namespace quillon::authoring {

// Replays a solution letter by letter on a copy of the board, and builds text keys under which
// turned or mirrored maps compare equal. The replay stops at the first fault with a problem text,
// so the box count and difficulty worked out after the loop then stay zero. The key of a bare room
// is the map key taken after boxes and figure are blanked.
LevelMetrics LevelMetrics::measure(const rules::Board& start, std::string_view solution) {
  LevelMetrics m;
  rules::Board board = start;
  std::vector<rules::Cell> boxes = board.boxCells();  // index = identity of a box
  std::vector<char> moved(boxes.size(), 0);
  m.boxes = static_cast<int>(boxes.size());
  int last = -1;
  for (std::size_t i = 0; i < solution.size(); ++i) {
    const auto d = rules::directionFromSolutionLetter(solution[i]);
    if (!d) {
      m.problem = "letter " + std::to_string(i + 1) + " is not a direction";
      return m;
    }
    // The push count lets a start that is already solved be walked on; only a solved board after a
    // push ends the replay.
    if (board.solved() && m.pushes > 0) {
      m.problem = "solved after " + std::to_string(i) + " moves, before the solution ends";
      return m;
    }
    // Taken before apply moves the figure: on a push this is the cell the box stood on.
    const rules::Cell from = board.player().moved(*d);
    const auto step = board.apply(*d);
    if (!step) {
      m.problem = "move " + std::to_string(i + 1) + " is blocked";
      return m;
    }
    ++m.moves;
    if (step->push) {
      ++m.pushes;
      // The list must mirror the board after each push, or the box would not be found and id would
      // point past the end.
      const auto id = static_cast<int>(std::find(boxes.begin(), boxes.end(), from) - boxes.begin());
      boxes[static_cast<std::size_t>(id)] = from.moved(*d);
      moved[static_cast<std::size_t>(id)] = 1;
      // Pushes of boxes 0, 0, 1, 0 give two changes; last = -1 keeps the first push out.
      if (last >= 0 && id != last) ++m.boxChanges;
      last = id;
    }
  }
  m.boxesPushed = static_cast<int>(std::count(moved.begin(), moved.end(), 1));
  m.difficulty = difficultyOf(m.boxChanges, m.pushes);
  if (m.pushes == 0) m.problem = "the solution pushes no box";
  else if (!board.solved()) m.problem = "the board is not solved at the end";
  else m.solves = true;
  return m;
}

std::string canonicalMap(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  int w = 0;
  for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
  const auto at = [&](int r, int c) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    return c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : ' ';
  };
  std::string best;
  for (int t = 0; t < 8; ++t) {
    const bool swap = t & 4;
    const int oh = swap ? w : h, ow = swap ? h : w;
    std::string s = std::to_string(oh) + "x" + std::to_string(ow) + ":";
    for (int r = 0; r < oh; ++r) {
      for (int c = 0; c < ow; ++c) {
        // Maps an output cell back to its source: in a 2x3 map with t = 4, output (2,1) reads
        // source (1,2).
        int sr = swap ? c : r, sc = swap ? r : c;
        if (t & 1) sr = h - 1 - sr;
        if (t & 2) sc = w - 1 - sc;
        s.push_back(at(sr, sc));
      }
      s.push_back('/');
    }
    if (best.empty() || s < best) best = s;
  }
  return best;
}

std::string canonicalRoom(std::vector<std::string> rows) {
  for (auto& row : rows)
    for (auto& ch : row) {
      if (ch == '$' || ch == '@') ch = ' ';
      if (ch == '*' || ch == '+') ch = '.';
    }
  return canonicalMap(rows);
}

}  // namespace quillon::authoring
