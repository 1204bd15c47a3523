/** @file LevelMaker.hpp Makes random solved line grids and puzzles with a unique solution. */
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillon::line {

/// A made level: the puzzle (end points and "#") and its solved grid.
struct MadeLevel {
  std::string puzzle;
  std::string solution;
  int colours = 0;
};

/// Random levels of our own. A solved grid is a random Hamiltonian path through the grid
/// (a snake stirred by "backbite" moves) cut into lines of at least three cells; colours
/// are lettered in the order their first end point appears. Deterministic for a seed.
class LevelMaker {
 public:
  explicit LevelMaker(std::uint32_t seed) : rng_(seed) {}

  /// A solved grid of D x D cells with `colours` lines (2 <= colours, 3 * colours <= D * D).
  [[nodiscard]] MadeLevel solvedGrid(int dimension, int colours);
  /// A solved grid whose puzzle has exactly one solution, tried up to `attempts` times.
  [[nodiscard]] std::optional<MadeLevel> uniqueLevel(int dimension, int colours, int attempts);

  /// A random integer in [0, bound), the same on every platform for a seed.
  [[nodiscard]] int below(int bound);

 private:
  [[nodiscard]] std::vector<int> hamiltonianPath(int dimension);
  std::mt19937 rng_;
};

}  // namespace quillon::line
