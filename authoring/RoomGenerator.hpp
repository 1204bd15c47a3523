/** @file Rooms built from 3x3 wall patterns, tidied to a closed outline without nooks. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/Random.hpp"

namespace quillon::authoring {

/// Room shape asked of the generator.
struct RoomShape {
  int minBlocksWide = 2, maxBlocksWide = 3;  ///< 3x3 blocks across
  int minBlocksHigh = 2, maxBlocksHigh = 3;  ///< 3x3 blocks down
  int minFloor = 12, maxFloor = 30;          ///< floor cells after tidying
  bool allowOpenAreas = false;               ///< allow a 3x4 stretch of open floor
};

/// Rooms in the manner of Taylor and Parberry's generator: a grid of 3x3 blocks, each a wall
/// pattern drawn from a fixed set and turned or mirrored at random, then tidied: only the
/// largest stretch of floor is kept, dead-end cells (floor with three walls around) are
/// walled up until none is left, walls that touch no floor are dropped so the outline is one
/// closed line, and rooms too open, too small or too large are refused. The result is map
/// rows with '#' and ' ' only; the caller places targets, boxes and the figure.
/// The choices a room is made of: how many blocks, and each block's pattern and turn.
struct RoomGenome {
  int blocksWide = 0, blocksHigh = 0;
  std::vector<std::uint8_t> pattern;  ///< per block, row-major: index into the pattern set
  std::vector<std::uint8_t> turn;     ///< per block: quarter turns (0-3), +4 mirrored
};

/// A tidied room and where its first row and column lay in the untidied block grid.
struct BuiltRoom {
  std::vector<std::string> rows;
  int top = 0, left = 0;
};

class RoomGenerator {
 public:
  [[nodiscard]] static RoomGenome randomGenome(const RoomShape& shape, Random& random);
  /// The same genome with one block drawn again.
  [[nodiscard]] static RoomGenome mutate(const RoomGenome& genome, Random& random);
  /// Lays out and tidies a genome; nothing when the tidied room is refused.
  [[nodiscard]] static std::optional<BuiltRoom> build(const RoomGenome& genome, const RoomShape& shape);
  /// One random attempt; nothing when the attempt was refused (callers try the next seed).
  [[nodiscard]] static std::optional<std::vector<std::string>> make(const RoomShape& shape, Random& random);
  /// Whether some 3x4 or 4x3 stretch of the rows is all floor (any cell but '#').
  [[nodiscard]] static bool hasOpenArea(const std::vector<std::string>& rows);
  /// Walls that touch no floor (any cell but '#', diagonals included) and connect to the edge
  /// lie outside the room and become spaces, so the outline is one closed line; walls
  /// enclosed by floor stay. Short rows count as wall to the longest one; trailing spaces go.
  static void dropOutsideWalls(std::vector<std::string>& rows);
  /// Whether a room of these map rows fits both views of a 16:9 screen.
  [[nodiscard]] static bool fitsScreen(int rows, int columns) noexcept { return rows <= 14 && columns * 9 <= rows * 16; }
};

}  // namespace quillon::authoring
