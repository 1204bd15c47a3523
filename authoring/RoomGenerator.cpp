/** @file The wall patterns and the tidying steps of the room generator. */
#include "authoring/RoomGenerator.hpp"

#include <algorithm>
#include <array>

namespace quillon::authoring {

namespace {

using Pattern = std::array<const char*, 3>;

// '#' wall, ' ' floor. Weighted by repetition: open blocks are common, so rooms keep the
// spare floor where wrong choices live; the walled ones give corridors, bends and pillars.
constexpr Pattern kPatterns[] = {
    {"   ", "   ", "   "}, {"   ", "   ", "   "}, {"   ", "   ", "   "},
    {"#  ", "   ", "   "}, {"#  ", "   ", "   "},
    {"## ", "   ", "   "},
    {"###", "   ", "   "}, {"###", "   ", "   "},
    {"   ", " # ", "   "},
    {"#  ", "#  ", "## "},
    {"###", "   ", "###"},
    {"###", " # ", "   "},
    {"#  ", "   ", "  #"},
    {"## ", "#  ", "#  "},
    {"## ", "## ", "   "},
    {"#  ", "## ", "   "},
    {"# #", "   ", "   "},
    {"###", "###", "###"},
};

// Takes a cell of the turned block and works back to the pattern cell that lands there, so the
// pattern itself is never copied. The mirror acts on the column before the rotation.
char cellOf(const Pattern& p, int r, int c, int turn) {
  // Turn 0-3 rotates by quarter turns, bit 2 mirrors.
  if (turn & 4) c = 2 - c;
  // With turn 1, cell (2,0) reads pattern cell (0,0), so a wall in the top left corner shows up at
  // the bottom left.
  for (int i = 0; i < (turn & 3); ++i) {
    const int nr = c, nc = 2 - r;
    r = nr;
    c = nc;
  }
  return p[static_cast<std::size_t>(r)][c];
}

}  // namespace

// The random draws take their range from this count, so adding or removing a pattern changes the
// rooms a given seed produces.
constexpr int kPatternCount = static_cast<int>(sizeof(kPatterns) / sizeof(kPatterns[0]));

// Draws in a fixed order: width, height, then pattern and turn block by block. Reordering them
// would give other rooms for the same seed.
RoomGenome RoomGenerator::randomGenome(const RoomShape& shape, Random& random) {
  RoomGenome g;
  g.blocksWide = random.between(shape.minBlocksWide, shape.maxBlocksWide);
  g.blocksHigh = random.between(shape.minBlocksHigh, shape.maxBlocksHigh);
  for (int i = 0; i < g.blocksWide * g.blocksHigh; ++i) {
    g.pattern.push_back(static_cast<std::uint8_t>(random.below(kPatternCount)));
    g.turn.push_back(static_cast<std::uint8_t>(random.below(8)));
  }
  return g;
}

// Redraws one block and keeps the room's size. The genome needs at least one block, since below
// requires a positive range, and the draw may repeat the old block.
RoomGenome RoomGenerator::mutate(const RoomGenome& genome, Random& random) {
  RoomGenome g = genome;
  const auto i = static_cast<std::size_t>(random.below(static_cast<int>(g.pattern.size())));
  g.pattern[i] = static_cast<std::uint8_t>(random.below(kPatternCount));
  g.turn[i] = static_cast<std::uint8_t>(random.below(8));
  return g;
}

// Makes a single attempt; a room that build rejects gives nullopt, and trying again is left to the
// caller.
std::optional<std::vector<std::string>> RoomGenerator::make(const RoomShape& shape, Random& random) {
  auto built = build(randomGenome(shape, random), shape);
  if (!built) return std::nullopt;
  return built->rows;
}

std::optional<BuiltRoom> RoomGenerator::build(const RoomGenome& genome, const RoomShape& shape) {
  const int bw = genome.blocksWide, bh = genome.blocksHigh;
  // Three cells per block plus a wall ring one cell thick: 3 blocks wide and 2 high give 11
  // columns and 8 rows.
  const int h = 3 * bh + 2, w = 3 * bw + 2;
  std::vector<std::string> g(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '#'));
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      const auto k = static_cast<std::size_t>(by * bw + bx);
      // The remainder keeps any stored index within the table.
      const Pattern& p = kPatterns[genome.pattern[k] % kPatternCount];
      const int turn = genome.turn[k];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          g[static_cast<std::size_t>(1 + 3 * by + r)][static_cast<std::size_t>(1 + 3 * bx + c)] = cellOf(p, r, c, turn);
    }
  const auto at = [&](int r, int c) -> char& { return g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
  // The range tests come before the read, so the fill below can ask about neighbours without
  // leaving the grid.
  const auto floor = [&](int r, int c) { return r > 0 && c > 0 && r < h - 1 && c < w - 1 && at(r, c) == ' '; };

  // Keep the largest stretch of floor.
  std::vector<int> comp(static_cast<std::size_t>(h * w), -1);
  int bestComp = -1, bestSize = 0;
  for (int r = 0, id = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (!floor(r, c) || comp[static_cast<std::size_t>(r * w + c)] >= 0) continue;
      std::vector<int> stack{r * w + c};
      // Cells are marked when pushed, not when popped, so none enters the stack twice and size
      // counts each once.
      comp[static_cast<std::size_t>(r * w + c)] = id;
      int size = 0;
      while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        ++size;
        const int kr = k / w, kc = k % w;
        const int nbs[4][2] = {{kr - 1, kc}, {kr + 1, kc}, {kr, kc - 1}, {kr, kc + 1}};
        for (const auto& n : nbs) {
          if (floor(n[0], n[1]) && comp[static_cast<std::size_t>(n[0] * w + n[1])] < 0) {
            comp[static_cast<std::size_t>(n[0] * w + n[1])] = id;
            stack.push_back(n[0] * w + n[1]);
          }
        }
      }
      // Of equally large stretches the first in reading order wins, which keeps the result
      // repeatable.
      if (size > bestSize) {
        bestSize = size;
        bestComp = id;
      }
      ++id;
    }
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (at(r, c) == ' ' && comp[static_cast<std::size_t>(r * w + c)] != bestComp) at(r, c) = '#';

  // Wall up dead ends until none is left: a cell with three walls around holds no box that
  // could ever leave it and gives the figure nothing to do.
  for (bool changed = true; changed;) {
    // Walling up a cell can turn its neighbour into a dead end, so passes repeat and eat a blind
    // corridor back cell by cell. A removed cell has at most one floor neighbour, so the remaining
    // floor stays connected.
    changed = false;
    for (int r = 1; r < h - 1; ++r)
      for (int c = 1; c < w - 1; ++c) {
        if (at(r, c) != ' ') continue;
        const int walls = (at(r - 1, c) == '#') + (at(r + 1, c) == '#') + (at(r, c - 1) == '#') + (at(r, c + 1) == '#');
        if (walls >= 3) {
          at(r, c) = '#';
          changed = true;
        }
      }
  }

  // The bounds start inside out, so the first floor cell found sets all four.
  int floorCount = 0, top = h, bottom = -1, left = w, right = -1;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (at(r, c) == ' ') {
        ++floorCount;
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
  // Given a positive minFloor, a room without floor ends here, before the crop would use bounds
  // that were never set.
  if (floorCount < shape.minFloor || floorCount > shape.maxFloor) return std::nullopt;

  // Crop to the floor plus its wall ring.
  std::vector<std::string> out;
  // Floor never lies on the outer ring, so top - 1 and left - 1 are at least 0. Floor in columns 2
  // to 6 gives a width of 7.
  for (int r = top - 1; r <= bottom + 1; ++r)
    out.push_back(g[static_cast<std::size_t>(r)].substr(static_cast<std::size_t>(left - 1),
                                                        static_cast<std::size_t>(right - left + 3)));
  // Must run before dropOutsideWalls, whose blanks outside the room would count as open floor
  // here.
  if (!shape.allowOpenAreas && hasOpenArea(out)) return std::nullopt;
  dropOutsideWalls(out);
  const int rows = static_cast<int>(out.size());
  // Taken from the bounds because dropOutsideWalls may have shortened the lines.
  const int cols = right - left + 3;
  if (!fitsScreen(rows, cols)) return std::nullopt;
  // The two offsets lead back to the uncropped grid: row r of the result is row r + top - 1 there.
  return BuiltRoom{out, top - 1, left - 1};
}

// Looks for a 3x4 or 4x3 rectangle without a wall, trying each cell as its top left corner. Boxes,
// targets and the figure count as open, since only '#' closes a cell.
bool RoomGenerator::hasOpenArea(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const auto floor = [&](int r, int c) {
    const auto& line = rows[static_cast<std::size_t>(r)];
    return c < static_cast<int>(line.size()) && line[static_cast<std::size_t>(c)] != '#';
  };
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c)
      for (const auto& [rh, cw] : {std::pair{3, 4}, std::pair{4, 3}}) {
        // Rows need this limit, while columns do not: floor treats a cell past the end of its line
        // as closed.
        if (r + rh > h) continue;
        bool open = true;
        for (int i = 0; i < rh && open; ++i)
          for (int j = 0; j < cw && open; ++j) open = floor(r + i, c + j);
        if (open) return true;
      }
  return false;
}

void RoomGenerator::dropOutsideWalls(std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  int w = 0;
  for (const auto& line : rows) w = std::max(w, static_cast<int>(line.size()));
  // Padding with walls makes the lines equally long, so every cell can be indexed and the padding
  // is flooded like other outside wall.
  for (auto& line : rows) line.resize(static_cast<std::size_t>(w), '#');
  const auto at = [&](int r, int c) { return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
  // Diagonal neighbours count too, so the corner pieces of the room's wall ring are kept.
  const auto touchesFloor = [&](int r, int c) {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int rr = r + dr, cc = c + dc;
        if (rr >= 0 && cc >= 0 && rr < h && cc < w && at(rr, cc) != '#') return true;
      }
    return false;
  };
  std::vector<char> outside(static_cast<std::size_t>(h * w), 0);
  std::vector<int> stack;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if ((r == 0 || c == 0 || r == h - 1 || c == w - 1) && !touchesFloor(r, c)) {
        outside[static_cast<std::size_t>(r * w + c)] = 1;
        stack.push_back(r * w + c);
      }
  while (!stack.empty()) {
    const int k = stack.back();
    stack.pop_back();
    const int kr = k / w, kc = k % w;
    const int around[4][2] = {{kr - 1, kc}, {kr + 1, kc}, {kr, kc - 1}, {kr, kc + 1}};
    for (const auto& n : around) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= h || n[1] >= w) continue;
      auto& o = outside[static_cast<std::size_t>(n[0] * w + n[1])];
      // The flood passes only through walls that touch no floor, so a solid block enclosed by the
      // room is not reached and stays.
      if (!o && at(n[0], n[1]) == '#' && !touchesFloor(n[0], n[1])) {
        o = 1;
        stack.push_back(n[0] * w + n[1]);
      }
    }
  }
  // Blanks are written only after the flood ends; written earlier, they would pass for floor in
  // touchesFloor and stop it spreading. Trailing blanks are cut, but leading ones stay to keep the
  // columns aligned.
  for (int r = 0; r < h; ++r) {
    auto& line = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < w; ++c)
      if (outside[static_cast<std::size_t>(r * w + c)]) line[static_cast<std::size_t>(c)] = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
}

}  // namespace quillon::authoring
