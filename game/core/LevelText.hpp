/** @file The level pack reader shared by the game, the best-move extractor and the thumbnail tool. */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Board.hpp"

namespace quillon::rules {

/// Limits of one level's map, far above every shipped level (at most 14 rows, 18 columns and
/// 8 boxes): a map beyond them is refused before it is built, so that no pack file can make
/// the game build millions of pieces.
inline constexpr int kMaxMapRows = 100;
inline constexpr int kMaxMapColumns = 100;
inline constexpr int kMaxBoxes = 400;

/// One level as its pack file gives it. Field names follow the game's level record.
struct LevelBlock {
  bool found = false;              ///< a header line for the level was found
  int headerLine = -1;             ///< index of that header line in the pack's lines
  std::string mapText;             ///< the map rows, each followed by a line feed
  std::vector<std::string> rows;   ///< mapText without trailing white space, split at line feeds
  std::string author;              ///< text after the author line's first ':', trimmed; or empty
  std::string solution;            ///< solution lines joined untrimmed
  int bestMove = 0;                ///< characters in solution
  int dimensionX = 0;              ///< longest row
  int dimensionZ = 0;              ///< number of rows (1 even for an empty map)
  int startPositionX = 0;          ///< world x of column 0 before the board offset
  int startPositionZ = 0;          ///< world z of row 0 before the board offset
  std::optional<Cell> playerCell;  ///< first figure cell of the last row that has one
  /// Conditions the game only logs: a block that runs into the end of the text, or a map
  /// beyond the limits above (the block then holds an empty map, as for a missing header).
  std::vector<std::string> warnings;
  bool refused = false;  ///< the map was beyond the limits

  /// World x and z of a cell before the board offset (a cell is 2 units; rows run to -z).
  [[nodiscard]] int worldX(int column) const noexcept { return 2 * column + startPositionX; }
  [[nodiscard]] int worldZ(int row) const noexcept { return startPositionZ - 2 * row; }
  /// The board of this level in its start state.
  [[nodiscard]] Board board() const { return Board::parse(rows); }
};

/// Copies a block into the level-record fields of a reader (the level controller and the
/// thumbnail tool keep the same record under the same names), the player start aside.
template <class Record>
void copyLevelRecord(const LevelBlock& block, Record& record) {
  record.CurrentLevelData = block.mapText;
  record.currentLeveldatabyline = block.rows;
  record.CurrentLevelAuthor = block.author;
  record.CurrentLevelSolution = block.solution;
  record.CurrentLevelBestMove = block.bestMove;
  record.DimensionX = block.dimensionX;
  record.DimensionZ = block.dimensionZ;
  record.StartPositionX = block.startPositionX;
  record.StartPositionZ = block.startPositionZ;
}

/// Splits a pack text at line feeds and nothing else: a carriage return stays at the end of
/// its line and empty lines stay as empty entries (n line feeds give n + 1 lines).
[[nodiscard]] std::vector<std::string> splitLines(std::string_view text);

/// Resource name of the pack holding a level: Entrance (1-150), Easy, Medium, Hard,
/// Extreme (601-750); the empty text for numbers outside 1-750.
[[nodiscard]] std::string packName(int levelNumber);
/// The pack holding a level, 1 (Entrance) to 5 (Extreme); 0 for numbers outside 1-750.
[[nodiscard]] int packNumber(int levelNumber) noexcept;

/// Whether a line is blank: empty once white space is removed from both ends.
[[nodiscard]] bool isBlankLine(std::string_view line) noexcept;

/// Reads one level from a pack's lines:
///  1. the header is the first line containing "Level " + number (a plain substring test, so
///     level 1 also matches the headers of 12 and 100: packs keep levels in ascending order);
///  2. map rows are the consecutive lines containing '#', from two lines below the header;
///  3. the line one below the line that ended the map is the author line if it contains
///     "Author" (the solution then starts two lines below it), else the solution starts there;
///  4. solution lines are joined untrimmed up to the first blank line.
/// It never reads past the last line: a block cut short is read as far as it goes and a
/// warning says where. A missing header gives an empty map, as the game sees it; so does a map
/// of more than kMaxMapRows rows, a row longer than kMaxMapColumns or more than kMaxBoxes
/// boxes, with a warning naming the level.
[[nodiscard]] LevelBlock readLevelBlock(const std::vector<std::string>& lines, int levelNumber);

}  // namespace quillon::rules
