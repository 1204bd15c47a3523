/** @file Splitting a collection file into maps and text, naming the maps and checking each before it is offered. */
#include "game/search/LevelCollection.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "game/core/Board.hpp"
#include "game/core/LevelText.hpp"

namespace quillon::search {

namespace {

constexpr std::string_view kMapCharacters = "#$.*@+ -_";

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool isFloorCharacter(char c) { return c == ' ' || c == '-' || c == '_' || c == '\t'; }

// A map row: its first character other than floor is a wall, and either its last one is a
// wall too or it holds map characters only (a row of an open outline). A row between walls
// with a stray letter is still a map row, so the letter is reported rather than read as text.
bool isMapRow(std::string_view line) {
  while (!line.empty() && (isFloorCharacter(line.front()) || line.front() == '\r')) line.remove_prefix(1);
  while (!line.empty() && (isFloorCharacter(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty() || line.front() != '#') return false;
  return line.back() == '#' || line.find_first_not_of(kMapCharacters) == std::string_view::npos;
}

std::optional<std::string> titleOf(std::string_view line) {
  const auto t = trimmed(line);
  if (t.size() < 6) return std::nullopt;
  std::string head(t.substr(0, 6));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head != "title:") return std::nullopt;
  return std::string(trimmed(t.substr(6)));
}

// Whether the figure can walk off the map: a flood over everything but walls (boxes can be
// pushed away, so they do not close an outline) that reaches the edge of the map's rectangle.
bool openOutline(const rules::Board& board) {
  std::vector<char> seen(static_cast<std::size_t>(board.width() * board.height()), 0);
  std::vector<rules::Cell> queue{board.player()};
  seen[static_cast<std::size_t>(board.player().row * board.width() + board.player().column)] = 1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    for (auto d : rules::kDirections) {
      const auto n = queue[head].moved(d);
      if (!board.inside(n)) return true;
      auto& s = seen[static_cast<std::size_t>(n.row * board.width() + n.column)];
      if (board.isWall(n) || s) continue;
      s = 1;
      queue.push_back(n);
    }
  }
  return false;
}

// The problem that keeps a map out of the collection, or the empty text.
std::string check(const std::vector<std::string>& rows) {
  if (rows.size() > LevelCollection::kMaxRows)
    return "the map has " + std::to_string(rows.size()) + " rows; at most " +
           std::to_string(LevelCollection::kMaxRows) + " are read";
  int figures = 0, boxes = 0, targets = 0;
  for (const auto& r : rows) {
    if (r.size() > LevelCollection::kMaxColumns)
      return "a row has " + std::to_string(r.size()) + " columns; at most " +
             std::to_string(LevelCollection::kMaxColumns) + " are read";
    for (char c : r) {
      figures += c == '@' || c == '+';
      boxes += c == '$' || c == '*';
      targets += c == '.' || c == '*' || c == '+';
    }
  }
  if (figures == 0) return "the map has no figure ('@' or '+')";
  if (figures > 1) return "the map has " + std::to_string(figures) + " figures; one is played";
  if (boxes == 0) return "the map has no box";
  if (boxes > LevelCollection::kMaxBoxes)
    return "the map has " + std::to_string(boxes) + " boxes; at most " + std::to_string(LevelCollection::kMaxBoxes) +
           " are read";
  if (boxes != targets)
    return "the map has " + std::to_string(boxes) + " boxes and " + std::to_string(targets) + " targets";
  if (openOutline(rules::Board::parse(rows))) return "the outline is open: the figure can walk off the map";
  return {};
}

}  // namespace

Collection LevelCollection::parse(std::string_view text) {
  Collection out;
  if (text.size() > kMaxBytes) {
    out.problems.push_back({0, "the file has " + std::to_string(text.size()) + " bytes; at most " +
                                   std::to_string(kMaxBytes) + " are read"});
    return out;
  }
  const auto lines = rules::splitLines(text);
  std::string comment;                    // the last text line since the previous map
  bool titledByLine = false;              // whether the last level taken was named by a "Title:" line
  bool lastWasKept = false;               // whether the map just above was kept (a Title: line then names it)
  std::optional<std::string> earlyTitle;  // a "Title:" line before any map
  bool sawMap = false;
  std::size_t maps = 0;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string_view line = lines[i];
    if (!isMapRow(line)) {
      const auto t = trimmed(line);
      if (const auto title = titleOf(line)) {
        if (!sawMap)
          earlyTitle = *title;
        else if (lastWasKept && !titledByLine) {
          out.levels.back().title = *title;
          titledByLine = true;
        }
      } else if (!t.empty()) {
        std::string_view c = t;
        while (!c.empty() && (c.front() == ';' || c.front() == ' ')) c.remove_prefix(1);
        if (!c.empty()) comment = std::string(c);
      }
      ++i;
      continue;
    }
    // A run of map rows.
    const std::size_t first = i;
    std::vector<std::string> rows;
    std::string bad;
    int badLine = 0;
    for (; i < lines.size() && isMapRow(lines[i]); ++i) {
      std::string row(lines[i]);
      while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t')) row.pop_back();
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (kMapCharacters.find(row[c]) == std::string_view::npos && bad.empty()) {
          bad = std::string("a bad character '") + row[c] + "' in column " + std::to_string(c + 1);
          badLine = static_cast<int>(i) + 1;
        }
        if (row[c] == '-' || row[c] == '_') row[c] = ' ';
      }
      rows.push_back(std::move(row));
    }
    sawMap = true;
    if (++maps > kMaxLevels) {
      out.levels.clear();
      out.problems.assign(1, {0, "the file holds more than " + std::to_string(kMaxLevels) + " levels"});
      return out;
    }
    const std::string problem = bad.empty() ? check(rows) : bad;
    lastWasKept = problem.empty();
    titledByLine = false;
    if (!problem.empty()) {
      out.problems.push_back({bad.empty() ? static_cast<int>(first) + 1 : badLine, problem});
    } else {
      CollectionLevel level;
      level.rows = std::move(rows);
      level.firstLine = static_cast<int>(first) + 1;
      if (earlyTitle) {
        level.title = *earlyTitle;
        titledByLine = true;
        earlyTitle.reset();
      } else {
        level.title = comment.empty() ? "Level " + std::to_string(out.levels.size() + 1) : comment;
      }
      out.levels.push_back(std::move(level));
    }
    comment.clear();
  }
  return out;
}

}  // namespace quillon::search
