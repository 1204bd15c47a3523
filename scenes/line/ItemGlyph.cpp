/** @file ItemGlyph.cpp The pictures of the item letters. */
#include "scenes/line/ItemGlyph.hpp"

namespace quillon::scenes::line {

namespace {
using Rows = ItemGlyph::Rows;
// Every picture needs exactly five rows of five characters: `drawGlyph` indexes all 25 cells
// without checking a row's length. The views point at string literals, so copies handed out by
// `of` stay valid.
constexpr Rows kUp{"..#..", ".###.", "#.#.#", "..#..", "..#.."};
constexpr Rows kDown{"..#..", "..#..", "#.#.#", ".###.", "..#.."};
constexpr Rows kLeft{"..#..", ".#...", "#####", ".#...", "..#.."};
constexpr Rows kRight{"..#..", "...#.", "#####", "...#.", "..#.."};
}  // namespace

std::optional<ItemGlyph::Rows> ItemGlyph::of(char letter) noexcept {
  switch (letter) {
    // End pieces point where their line leaves; the lower-case ones are drawn smaller.
    case 'U':
    // Both cases share one arrow, so the picture alone does not tell U from u; `itemPrefab` does,
    // with a square of 0.7 against 0.45.
    case 'u':
      return kUp;
    case 'D':
    case 'd':
      return kDown;
    case 'L':
    case 'l':
      return kLeft;
    case 'R':
    case 'r':
      return kRight;
    case 'B':
      return Rows{"####.", "#...#", "####.", "#...#", "####."};
    case 'H':
      return Rows{"#...#", "#...#", "#####", "#...#", "#...#"};
    case 'V':
      return Rows{"#...#", "#...#", "#...#", ".#.#.", "..#.."};
    case 'W':
      return Rows{"#...#", "#...#", "#.#.#", "##.##", "#...#"};
    case 'X':
      return Rows{"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    case 'Y':
      return Rows{"#...#", ".#.#.", "..#..", "..#..", "..#.."};
    case 'Z':
      return Rows{"#####", "...#.", "..#..", ".#...", "#####"};
    case 'b':
      return Rows{"#....", "#....", "####.", "#...#", "####."};
    case 'h':
      return Rows{"#....", "#....", "####.", "#...#", "#...#"};
    // The small v to z leave the top row blank, while b and h use it for their stem.
    case 'v':
      return Rows{".....", "#...#", "#...#", ".#.#.", "..#.."};
    case 'w':
      return Rows{".....", "#...#", "#.#.#", "#.#.#", ".#.#."};
    case 'x':
      return Rows{".....", "#..#.", ".##..", ".##..", "#..#."};
    case 'y':
      return Rows{".....", "#...#", ".#.#.", "..#..", ".#..."};
    case 'z':
      return Rows{".....", "####.", "..#..", ".#...", "####."};
    default:
      // An empty result makes `drawGlyph` return before it creates any block, so the item keeps a
      // plain square.
      return std::nullopt;
  }
}

}  // namespace quillon::scenes::line
