/** @file Reader of standard level collection files: maps in the common text format with titles and comments between
 * them. */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::search {

/// One playable level of a collection.
struct CollectionLevel {
  std::string title;              ///< from a "Title:" line, else the text just above the map, else "Level N"
  std::vector<std::string> rows;  ///< map rows in Board characters ('-' and '_' read as floor)
  int firstLine = 0;              ///< 1-based line of the map's first row
};

/// A level that was skipped, or a file that was refused, with the line that shows why.
struct CollectionProblem {
  int line = 0;  ///< 1-based; 0 for the file as a whole
  std::string message;
};

struct Collection {
  std::vector<CollectionLevel> levels;
  std::vector<CollectionProblem> problems;
};

/// Reads the common collection format: map rows of '#' wall, '$' box, '.' target, '*' box on
/// target, '@' figure, '+' figure on target, and space, '-' or '_' for floor. A map row is a
/// line whose first and last characters other than floor are '#'; consecutive map rows make
/// one level. Everything else between maps is a title or a comment: "Title: T" names the map
/// above it (or, before the first map, the one below), lines starting with ';' and other text
/// lines are comments, the last of which above a map names it when no "Title:" line does.
/// Blank lines end a map. A level is skipped, with a problem naming its line, when it has a
/// bad character, no figure or more than one, not as many boxes as targets, no box, an
/// outline the figure can walk out of, or more than kMaxRows rows, kMaxColumns columns or
/// kMaxBoxes boxes. A text longer than kMaxBytes or holding more than kMaxLevels levels is
/// refused whole (no levels, one problem). Never throws.
class LevelCollection {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;
  static constexpr std::size_t kMaxLevels = 20000;
  static constexpr std::size_t kMaxRows = 100;
  static constexpr std::size_t kMaxColumns = 100;
  static constexpr int kMaxBoxes = 200;

  [[nodiscard]] static Collection parse(std::string_view text);
};

}  // namespace quillon::search
