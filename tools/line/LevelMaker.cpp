/** @file LevelMaker.cpp Makes random solved line grids and puzzles with a unique solution. */
#include "tools/line/LevelMaker.hpp"

#include <algorithm>
#include <cassert>

#include "tools/line/LineGrid.hpp"
#include "tools/line/LinkSolver.hpp"

namespace quillon::line {

int LevelMaker::below(int bound) {
  // Plain modulo of the engine's output rather than a std distribution, whose results
  // differ between standard libraries: the committed levels must be reproducible.
  return static_cast<int>(rng_() % static_cast<std::uint32_t>(bound));
}

std::vector<int> LevelMaker::hamiltonianPath(int d) {
  const int n = d * d;
  std::vector<int> path;
  for (int r = 0; r < d; ++r)
    for (int c = 0; c < d; ++c) path.push_back(r * d + ((r % 2 == 0) ? c : d - 1 - c));
  std::vector<int> at(static_cast<std::size_t>(n));
  auto reindex = [&] {
    for (int i = 0; i < n; ++i) at[static_cast<std::size_t>(path[static_cast<std::size_t>(i)])] = i;
  };
  reindex();
  // Backbite: join an end to one of its grid neighbours and reverse the piece between.
  for (int step = 0; step < 20 * n * n / d + 200; ++step) {
    if (below(2) == 1) std::reverse(path.begin(), path.end()), reindex();
    const int end = path.front();
    const int r = end / d;
    const int c = end % d;
    int options[4];
    int k = 0;
    if (c + 1 < d) options[k++] = end + 1;
    if (c > 0) options[k++] = end - 1;
    if (r + 1 < d) options[k++] = end + d;
    if (r > 0) options[k++] = end - d;
    const int x = options[below(k)];
    const int i = at[static_cast<std::size_t>(x)];
    if (i <= 1) continue;
    std::reverse(path.begin(), path.begin() + i);
    for (int j = 0; j < i; ++j) at[static_cast<std::size_t>(path[static_cast<std::size_t>(j)])] = j;
  }
  return path;
}

MadeLevel LevelMaker::solvedGrid(int d, int colours) {
  const int n = d * d;
  assert(colours >= 1 && 3 * colours <= n);
  const auto path = hamiltonianPath(d);
  // Cut points: `colours` pieces of at least 3 cells each.
  std::vector<int> lengths(static_cast<std::size_t>(colours), 3);
  for (int extra = n - 3 * colours; extra > 0; --extra) ++lengths[static_cast<std::size_t>(below(colours))];
  std::vector<int> owner(static_cast<std::size_t>(n));
  std::vector<bool> isEnd(static_cast<std::size_t>(n), false);
  int pos = 0;
  for (int line = 0; line < colours; ++line) {
    const int len = lengths[static_cast<std::size_t>(line)];
    for (int j = 0; j < len; ++j) owner[static_cast<std::size_t>(path[static_cast<std::size_t>(pos + j)])] = line;
    isEnd[static_cast<std::size_t>(path[static_cast<std::size_t>(pos)])] = true;
    isEnd[static_cast<std::size_t>(path[static_cast<std::size_t>(pos + len - 1)])] = true;
    pos += len;
  }
  // Letters in order of each line's first cell in index order.
  std::vector<int> letter(static_cast<std::size_t>(colours), -1);
  int next = 0;
  for (int cell = 0; cell < n; ++cell) {
    auto& l = letter[static_cast<std::size_t>(owner[static_cast<std::size_t>(cell)])];
    if (l < 0) l = next++;
  }
  MadeLevel made;
  made.colours = colours;
  made.puzzle.assign(static_cast<std::size_t>(n), LineGrid::kEmpty);
  made.solution.assign(static_cast<std::size_t>(n), LineGrid::kEmpty);
  for (int cell = 0; cell < n; ++cell) {
    const auto idx = static_cast<std::size_t>(cell);
    const char upper = static_cast<char>('A' + letter[static_cast<std::size_t>(owner[idx])]);
    if (isEnd[idx]) {
      made.puzzle[idx] = upper;
      made.solution[idx] = upper;
    } else {
      made.solution[idx] = LineGrid::toLower(upper);
    }
  }
  return made;
}

std::optional<MadeLevel> LevelMaker::uniqueLevel(int d, int colours, int attempts) {
  for (int a = 0; a < attempts; ++a) {
    MadeLevel made = solvedGrid(d, colours);
    LinkSolver solver(made.puzzle);
    if (solver.count(2) == 1) return made;
  }
  return std::nullopt;
}

}  // namespace quillon::line
