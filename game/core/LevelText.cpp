/** @file Reading level blocks out of pack text, line by line, as the game does. */
#include "game/core/LevelText.hpp"

#include <algorithm>

namespace quillon::rules {

namespace {
// Finds one level in a pack's lines and derives its record: map, author, solution, measures and
// figure cell. The pack text is split by splitLines first; readLevelBlock then moves forward
// through header, map, author line and solution, each part starting from where the one before it
// ended. Trouble on the way is added to the block's warnings, and reading goes on with what is
// there.
bool isSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) noexcept {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool contains(std::string_view line, std::string_view part) noexcept {
  return line.find(part) != std::string_view::npos;
}
}  // namespace

// Even an empty text gives one empty line, which is why an empty map still has one row.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Subtracting 1 first keeps a pack's last level in its pack: 150 gives 149 / 150 + 1 = 1, and 151
// gives 2.
int packNumber(int levelNumber) noexcept {
  return levelNumber < 1 || levelNumber > 750 ? 0 : (levelNumber - 1) / 150 + 1;
}

std::string packName(int levelNumber) {
  // Indexed by packNumber, so entry 0 answers for levels outside the range;
  // PackLevelSource::packText tests for that empty name.
  static constexpr const char* kNames[] = {"", "Entrance", "Easy", "Medium", "Hard", "Extreme"};
  return kNames[packNumber(levelNumber)];
}

// A line holding only a carriage return is blank too, which matters because splitLines leaves that
// character in place.
bool isBlankLine(std::string_view line) noexcept { return trim(line).empty(); }

LevelBlock readLevelBlock(const std::vector<std::string>& lines, int levelNumber) {
  LevelBlock block;
  const auto count = static_cast<int>(lines.size());
  const auto at = [&](int i) -> const std::string& { return lines[static_cast<std::size_t>(i)]; };
  const std::string header = "Level " + std::to_string(levelNumber);

  for (int i = 0; i < count && !block.found; ++i) {
    if (contains(at(i), header)) {
      block.found = true;
      block.headerLine = i;
    }
  }

  if (block.found) {
    int line = block.headerLine + 2;
    int mapRows = 0;
    int boxes = 0;
    while (line < count && contains(at(line), "#")) {
      const std::string& row = at(line);
      // Trailing white space does not count towards the column limit, though the row is stored
      // with it.
      std::string_view kept = row;
      while (!kept.empty() && isSpace(kept.back())) kept.remove_suffix(1);
      boxes += static_cast<int>(std::count(kept.begin(), kept.end(), '$') + std::count(kept.begin(), kept.end(), '*'));
      ++mapRows;
      // Testing refused first gives one warning per level. The loop still runs to the map's end,
      // because the author and solution are located from there.
      if (!block.refused &&
          (mapRows > kMaxMapRows || kept.size() > static_cast<std::size_t>(kMaxMapColumns) || boxes > kMaxBoxes)) {
        block.refused = true;
        block.mapText.clear();
        block.warnings.push_back(header + ": the map is larger than a level may be (at most " +
                                 std::to_string(kMaxMapRows) + " rows of " + std::to_string(kMaxMapColumns) +
                                 " cells and " + std::to_string(kMaxBoxes) + " boxes); the level is not built");
      }
      if (!block.refused) {
        block.mapText += row;
        block.mapText += '\n';
      }
      ++line;
    }
    // The line after the one that ended the map is the author line, if any. With an author
    // the solution starts two lines below it; without, one line below it: in both layouts
    // the line directly above the first solution line is never read.
    const int afterMap = line + 1;
    int solutionStart = afterMap + 1;
    // This bounds test must come before the author test, since at() does not check its index.
    if (line >= count || afterMap >= count) {
      block.warnings.push_back(header + ": the text ends before the line after the map");
    } else if (contains(at(afterMap), "Author")) {
      const std::string_view authorLine = at(afterMap);
      const auto colon = authorLine.find(':');
      block.author = std::string(trim(colon == std::string_view::npos ? authorLine : authorLine.substr(colon + 1)));
      solutionStart = afterMap + 2;
    }
    int s = solutionStart;
    while (s < count && !isBlankLine(at(s))) {
      block.solution += at(s);
      ++s;
    }
    // The second condition avoids another warning when the text already ended before the author
    // line.
    if (s >= count && afterMap < count) {
      block.warnings.push_back(header + ": the text ends before the blank line after the solution");
    }
  }
  block.bestMove = static_cast<int>(block.solution.size());

  // Without this trim the last row's line feed would make splitLines add an empty row.
  std::string_view map = block.mapText;
  while (!map.empty() && isSpace(map.back())) map.remove_suffix(1);
  block.rows = splitLines(map);
  block.dimensionZ = static_cast<int>(block.rows.size());
  for (const auto& row : block.rows) block.dimensionX = std::max(block.dimensionX, static_cast<int>(row.size()));
  // Halving as an integer centres the map near the origin in steps of 2: 7 columns start at 1 - 6
  // = -5 and end at 7.
  block.startPositionX = 1 - 2 * (block.dimensionX / 2);
  block.startPositionZ = 2 * (block.dimensionZ / 2) + 1;

  for (int r = 0; r < block.dimensionZ; ++r) {
    const auto& row = block.rows[static_cast<std::size_t>(r)];
    const auto c = row.find_first_of("@+");
    // Later rows overwrite earlier ones, the same choice Board::parse makes, so this cell agrees
    // with the figure on board().
    if (c != std::string::npos) block.playerCell = Cell{r, static_cast<int>(c)};
  }
  return block;
}

}  // namespace quillon::rules
