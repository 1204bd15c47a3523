/** @file The options of quillon-author's commands, read from its command line. */
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/search/Solver.hpp"

namespace quillon::authoring {

/// One set of options serves every command; each command reads those it needs.
struct AuthorOptions {
  std::vector<std::string> positional;
  std::string pack;
  std::string work = "authoring/work";
  std::uint64_t seed = 20261223;
  int rooms = 1000;
  int first = 0;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string shape;
  long budgetMiB = -1;
  int climb = -1;
  std::string boxes;
  std::string map;
  int room = 0;
  bool allowMissing = false;
  std::string tag;
  std::string from;
  int goal = -1;
  int chains = 0;
  int moves = 0;
  std::size_t samples = 1u << 20;
  std::string out;
  std::string packs = "assets/levels";
  quillon::search::SolveMode mode = quillon::search::SolveMode::Auto;  // solve and verify

  /**
   * Reads the options after the command word; false with `error` set for an unknown option,
   * one without its value or a bad number. Words that are no option go to `positional`.
   */
  [[nodiscard]] static bool parse(const std::vector<std::string>& args, AuthorOptions& o, std::string& error);
  /// Every command with its options, as `quillon-author` with no arguments prints it.
  static void printUsage(std::ostream& out);
};

}  // namespace quillon::authoring
