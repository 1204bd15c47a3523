/** @file make_line_assets.cpp Writes the line tools' level resources (assets/line/) from our own generator. */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/line/LevelMaker.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/LinkSolver.hpp"
#include "tools/line/PackDataCheck.hpp"
#include "tools/line/SolvedGridCheck.hpp"

using namespace quillon::line;

namespace {

// Generates the level text files with one shared LevelMaker and writes them into the directory
// given as the only argument. linkLevels and blockPack take puzzles from uniqueFresh, which keeps
// a set of those already used, while solvedList takes solved grids and filters them through
// SolvedGridCheck. Each builder returns the whole text of a file, and write stores it and reports
// the result. main combines those results into the exit code.
bool rowsHaveEmptyCell(const std::string& puzzle, int d) {
  for (int r = 0; r < d; ++r)
    if (puzzle.substr(static_cast<std::size_t>(r * d), static_cast<std::size_t>(d)).find('#') == std::string::npos)
      return false;
  return true;
}

/// A unique level of at least `colours` colours (more when none turns up), not in `seen`.
MadeLevel uniqueFresh(LevelMaker& maker, int d, int colours, std::set<std::string>& seen, bool needEmptyInRows) {
  // There is no upper limit on the colour count: after 60000 rejected attempts the search moves to
  // one colour more, so the level returned may have more colours than requested.
  for (int k = colours;; ++k) {
    for (int attempt = 0; attempt < 60000; ++attempt) {
      auto made = maker.uniqueLevel(d, k, 1);
      if (!made || seen.count(made->puzzle)) continue;
      if (needEmptyInRows && !rowsHaveEmptyCell(made->puzzle, d)) continue;
      seen.insert(made->puzzle);
      return *made;
    }
    std::fprintf(stderr, "%dx%d with %d colours: none found, trying %d\n", d, d, k, k + 1);
  }
}

std::string rowForm(const std::string& grid, int d) {
  std::string out;
  for (int r = 0; r < d; ++r) out += grid.substr(static_cast<std::size_t>(r * d), static_cast<std::size_t>(d)) + "\n";
  return out;
}

bool write(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps each line end a single line feed on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test flushes the buffer, so a failure in the last bytes is also caught.
  out.close();
  if (!out) {
    std::fprintf(stderr, "error: cannot write %s\n", path.string().c_str());
    return false;
  }
  std::printf("wrote %s\n", path.string().c_str());
  return true;
}

std::string linkLevels(LevelMaker& maker) {
  // Ten levels per size from 5 x 5 to 9 x 9, colours rising within each size.
  const int colours[5][10] = {{4, 4, 4, 5, 5, 5, 5, 6, 6, 6},
                              {5, 5, 6, 6, 6, 7, 7, 7, 8, 8},
                              {7, 7, 8, 8, 9, 9, 10, 10, 11, 11},
                              {9, 10, 10, 11, 11, 12, 12, 13, 13, 14},
                              {11, 12, 12, 13, 13, 14, 14, 15, 15, 16}};
  std::set<std::string> seen;
  std::string text;
  int number = 1;
  for (int s = 0; s < 5; ++s) {
    const int d = 5 + s;
    // The number runs on across sizes, so the 7 x 7 levels are 21 to 30.
    for (int i = 0; i < 10; ++i, ++number) {
      const MadeLevel m = uniqueFresh(maker, d, colours[s][i], seen, true);
      text += "Level " + std::to_string(number) + "\n";
      // Prints the level's own colour count, since uniqueFresh may have gone above the one in the
      // table.
      text += std::to_string(d) + "x" + std::to_string(d) + ", " + std::to_string(m.colours) + " colours\n";
      text += rowForm(m.puzzle, d);
      text += "Solution\n----\n";
      text += rowForm(m.solution, d);
      text += "\n";
    }
  }
  return text;
}

std::string solvedList(LevelMaker& maker, int d, int minColours, int maxColours) {
  std::string text;
  std::set<std::string> seen;
  SolvedGridCheck check;
  for (int n = 1; n <= 120;) {
    // Spreads the colour counts evenly over the 120 levels, multiplying before the integer
    // division. For 5 to 9 colours, level 24 gives 5 + 115 / 120 = 5, level 25 gives 5 + 120 / 120
    // = 6, and level 120 reaches 9.
    const int k = minColours + (n - 1) * (maxColours - minColours + 1) / 120;
    const MadeLevel m = maker.solvedGrid(d, k);
    // The checker traces by colour alone; keep only grids it accepts.
    if (seen.count(m.solution) || !check.CheckIsGoodLevel(m.solution)) continue;
    seen.insert(m.solution);
    text += "Level " + std::to_string(n) + "\n" + m.solution + "\n";
    // Advances only for an accepted grid, so a rejected one is replaced at the same level number
    // and colour count.
    ++n;
  }
  return text;
}

std::string blockPack(LevelMaker& maker, int d, const std::string& kind, int colours, std::set<std::string>& seen) {
  std::string text;
  for (int k = 1; k <= PackDataCheck::kLevels; ++k) {
    const MadeLevel m = uniqueFresh(maker, d, colours, seen, false);
    text += "Level " + std::to_string(k) + " " + std::to_string(d) + "x" + std::to_string(d) + " " + kind + "\n";
    text += std::string(static_cast<std::size_t>(d * d), 'b') + "\n";
    text += m.puzzle + "\n";
    text += m.solution + "\n";
    text += "\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "error: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  LevelMaker maker(20261223);
  bool ok = write(dir / "LinkLevels.txt", linkLevels(maker));
  // The write stands left of the && so that it still runs after an earlier file has failed.
  ok = write(dir / "LinkLevels7x7.txt", solvedList(maker, 7, 5, 9)) && ok;
  ok = write(dir / "PellidoLevels9x9.txt", solvedList(maker, 9, 8, 14)) && ok;
  // Fewer colours make longer lines: the packs get harder from Practice to Extreme.
  const char* kinds[] = {"Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"};
  // Rows are the sizes 4 to 6 and columns the kinds: Levels_5x5_Easy.txt asks for 5 colours.
  const int colours[3][6] = {{4, 4, 3, 3, 2, 2}, {6, 5, 5, 4, 4, 3}, {8, 7, 7, 6, 6, 5}};
  for (int s = 0; s < 3; ++s) {
    const int d = 4 + s;
    // Shared by the six packs of one size, so no puzzle appears in two of them.
    std::set<std::string> seen;
    for (int k = 0; k < 6; ++k) {
      const std::string name = "Levels_" + std::to_string(d) + "x" + std::to_string(d) + "_" + kinds[k] + ".txt";
      ok = write(dir / name, blockPack(maker, d, kinds[k], colours[s][k], seen)) && ok;
    }
  }
  return ok ? 0 : 1;
}
