/** @file Fuzzing the level pack reader: any text, any level number, and the board it gives played through its solution
 * and back. */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/LevelText.hpp"

using namespace quillon::rules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the level, so that headers of many numbers are found.
  const int level = 1 + data[0] % 160;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto lines = splitLines(text);
  const LevelBlock block = readLevelBlock(lines, level);
  if (block.refused && !block.mapText.empty()) std::abort();
  if (static_cast<int>(block.rows.size()) > kMaxMapRows) std::abort();
  const Board start = block.board();
  Board board = start;
  const auto steps = board.play(block.solution);
  if (board.boxCount() != start.boxCount() || board.boxesOnTargets() > board.boxCount()) std::abort();
  if (steps) {
    // Taking the steps back in reverse order gives the start again.
    for (auto it = steps->rbegin(); it != steps->rend(); ++it) board.undo(*it);
    if (!(board == start)) std::abort();
  }
  return 0;
}
