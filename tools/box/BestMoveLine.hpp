/** @file The best-move extractor's work without the scene: pack lines in, one comma-separated line out. */
#pragma once

#include <string>
#include <vector>

namespace quillon::tools {

struct BestMoveLine {
  std::string line;                   ///< one count per level, each followed by a comma
  std::vector<std::string> warnings;  ///< blocks that ran into the end of the text
};

/// Reads levels first..last from a pack's lines by the game's reading rules and writes the
/// length of each stored solution in decimal followed by a comma, with no spaces. A level
/// without a header counts 0.
[[nodiscard]] BestMoveLine bestMoveLine(const std::vector<std::string>& lines, int first, int last);

}  // namespace quillon::tools
