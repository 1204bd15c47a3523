/** @file Developer tool component: logs the best move counts of the Extreme pack as one line. */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace quillon::tools {

/// When it starts, reads the `Extreme` pack and writes the length of every stored solution
/// of levels 601 to 750 to the log, as "n,n,...,n," (the form of the built-in best-move
/// table's rows). Its per-frame step does nothing. A missing pack leaves the line unwritten;
/// the resource loader has already logged why.
class GenBestMove_BoxPuzzle : public engine::Component {
 public:
  void Start() override;

  std::vector<std::string> leveldatabyline;  ///< lines of the pack
  // The level read last (levels are read one after another; only the counts are kept).
  std::string CurrentLevelData;
  std::string CurrentLevelSolution;
  int CurrentLevelBestMove = 0;
  std::string CurrentLevelAuthor;
  std::string AllBestMove;

  static constexpr const char* kPack = "Extreme";
  static constexpr int kFirstLevel = 601;
  static constexpr int kLastLevel = 750;
};

}  // namespace quillon::tools
