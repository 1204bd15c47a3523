/** @file The 750 shipped levels read once from assets/levels, for the search tests and benchmarks. */
#pragma once

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/LevelText.hpp"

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

}  // namespace quillon::search::testing
