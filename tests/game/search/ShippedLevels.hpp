/** @file The 750 shipped levels read once from assets/levels, for the search tests and benchmarks. */
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/LevelText.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search::testing {

/// Level n's block at index n - 1.
inline const std::vector<rules::LevelBlock>& shippedLevels() {
  static const std::vector<rules::LevelBlock> all = [] {
    std::vector<rules::LevelBlock> out;
    std::map<std::string, std::vector<std::string>> packs;
    for (int n = 1; n <= 750; ++n) {
      const std::string pack = rules::packName(n);
      auto& lines = packs[pack];
      if (lines.empty()) {
        std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/assets/levels/" + pack + ".txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        lines = rules::splitLines(text.str());
      }
      out.push_back(rules::readLevelBlock(lines, n));
    }
    return out;
  }();
  return all;
}

/// A random walk of `steps` attempted steps from a board (blocked ones are skipped); the
/// steps taken come back in `taken` when given.
inline rules::Board randomWalk(rules::Board b, int steps, std::mt19937& rng,
                               std::vector<rules::Step>* taken = nullptr) {
  std::uniform_int_distribution<int> dir(0, 3);
  for (int i = 0; i < steps; ++i) {
    const auto s = b.apply(static_cast<rules::Direction>(dir(rng)));
    if (s && taken) taken->push_back(*s);
  }
  return b;
}

/// Map rows of a random closed room: `height` x `width` with its outline walled, each inner
/// cell a wall with `wallPercent` % chance, then the figure and `boxes` boxes and targets on
/// free cells. Nothing when a piece found no free cell; the room may still be open inside
/// (SearchGrid::build tells).
inline std::optional<std::vector<std::string>> randomRoom(std::mt19937& rng, int height, int width, int boxes,
                                                          int wallPercent) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '#'));
  std::uniform_int_distribution<int> row(1, height - 2), column(1, width - 2), wall(0, 99);
  for (int r = 1; r <= height - 2; ++r)
    for (int c = 1; c <= width - 2; ++c)
      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = wall(rng) < wallPercent ? '#' : ' ';
  std::string pieces = "@";
  for (int i = 0; i < boxes; ++i) pieces += "$.";
  for (const char piece : pieces) {
    bool placed = false;
    for (int tries = 0; tries < 50 && !placed; ++tries) {
      char& cell = rows[static_cast<std::size_t>(row(rng))][static_cast<std::size_t>(column(rng))];
      if (cell == ' ') cell = piece, placed = true;
    }
    if (!placed) return std::nullopt;
  }
  return rows;
}

/// A random room (as randomRoom) with the numbering of its searchable room; nothing when
/// randomRoom found no room or SearchGrid does not take it.
inline std::optional<std::pair<rules::Board, SearchGrid>> randomSearchableRoom(std::mt19937& rng, int height, int width,
                                                                               int boxes, int wallPercent) {
  const auto rows = randomRoom(rng, height, width, boxes, wallPercent);
  if (!rows) return std::nullopt;
  rules::Board level = rules::Board::parse(*rows);
  auto built = SearchGrid::build(level);
  if (!std::holds_alternative<SearchGrid>(built)) return std::nullopt;
  return std::make_pair(std::move(level), std::get<SearchGrid>(std::move(built)));
}

}  // namespace quillon::search::testing
