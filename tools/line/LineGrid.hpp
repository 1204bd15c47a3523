/** @file LineGrid.hpp Grid text of the line puzzle: alphabet, colour table, adjacency, scene names and layout. */
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillon::line {

/// Everything the line tools share about a grid text: one character per cell, row-major,
/// "#" empty, "A".."P" end points, "a".."p" path cells, anything else has no colour.
/// All functions are pure; a grid is passed around as a std::string of ASCII characters.
class LineGrid {
 public:
  static constexpr int kColourCount = 16;
  /// The largest grid the tools take: 64 x 64 cells, far above the shipped ones (at most 9 x 9).
  /// A larger text is refused before any work is done on it.
  static constexpr std::size_t kMaxCells = 64 * 64;
  static constexpr char kEmpty = '#';

  /// Width of a grid given as text: integer part of the square root of its length, worked
  /// out in integers. A text that is not square still gets a width; callers that need a
  /// whole grid test `isSquare` first.
  [[nodiscard]] static int dimensionOf(std::size_t length) noexcept;
  /// True when the length is D x D for some D >= 1.
  [[nodiscard]] static bool isSquare(std::size_t length) noexcept;

  /// 0..15 for "A".."P" and "a".."p"; nullopt for every other character.
  [[nodiscard]] static std::optional<int> colourOf(char c) noexcept;
  [[nodiscard]] static bool isEndPoint(char c) noexcept { return c >= 'A' && c <= 'P'; }
  [[nodiscard]] static bool isPathCell(char c) noexcept { return c >= 'a' && c <= 'p'; }
  [[nodiscard]] static bool hasColour(char c) noexcept { return isEndPoint(c) || isPathCell(c); }
  [[nodiscard]] static char toLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  [[nodiscard]] static char toUpper(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  [[nodiscard]] static bool isUpperLetter(char c) noexcept { return c >= 'A' && c <= 'Z'; }
  [[nodiscard]] static bool isLowerLetter(char c) noexcept { return c >= 'a' && c <= 'z'; }

  /// Colour tag ("blue", "red", ...) of colour 0..15.
  [[nodiscard]] static std::string_view colourTag(int colour);
  /// Template names "DotA".."DotP" and "LinkA".."LinkP".
  [[nodiscard]] static std::string dotTemplateName(int colour);
  [[nodiscard]] static std::string linkTemplateName(int colour);

  /// Editor items: 22 letters, each with its template "Slide" + letter.
  static constexpr std::string_view kItemLetters = "UDLRudlrBbHVWXYZhvwxyz";
  [[nodiscard]] static bool isItemLetter(char c) noexcept;
  [[nodiscard]] static std::string itemTemplateName(char letter);

  /// Neighbour test on cell indices of a D-wide grid, exactly as the tools define it:
  /// same row and indices differing by 1, or rows differing by 1 and directly above/below.
  /// It does not check bounds: -1 passes as a neighbour of 0.
  [[nodiscard]] static bool checkConnected(int dimension, int v1, int v2) noexcept;
  /// The same with the bounds test the pipe-line search adds: v2 must lie in the grid.
  [[nodiscard]] static bool checkConnectedInGrid(int dimension, int v1, int v2) noexcept;

  /// Scene names: squares "S" + counter, cell objects "D" + n, links "Line" + from + "-" + to.
  [[nodiscard]] static std::string squareName(int count);
  [[nodiscard]] static std::string cellObjectName(int cell);
  [[nodiscard]] static std::string linkName(int from, int to);
  /// Cells of a link name; nullopt when the name is not of the form "Line<a>-<b>".
  [[nodiscard]] static std::optional<std::pair<int, int>> parseLinkName(std::string_view name);
  /// The cell index of an object hit under a pointer: its name without the first character,
  /// read as a decimal integer; nullopt when that is not a number.
  [[nodiscard]] static std::optional<int> cellOfObjectName(std::string_view name);

  /// Layout: the grid is centred on the origin, one world unit per cell.
  [[nodiscard]] static float startPositionX(int dimension) noexcept;
  [[nodiscard]] static float startPositionY(int dimension) noexcept;
  /// Orthographic half-height that makes exactly D cells fill the screen width.
  [[nodiscard]] static float orthographicHalfHeight(int screenWidth, int screenHeight, int dimension) noexcept;
};

}  // namespace quillon::line
