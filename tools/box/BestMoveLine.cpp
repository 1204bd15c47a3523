/** @file Best move counts of a range of levels, read with the shared pack reader. */
#include "tools/box/BestMoveLine.hpp"

#include "game/core/LevelText.hpp"

namespace quillon::tools {

BestMoveLine bestMoveLine(const std::vector<std::string>& lines, int first, int last) {
  BestMoveLine out;
  for (int n = first; n <= last; ++n) {
    auto block = rules::readLevelBlock(lines, n);
    out.line += std::to_string(block.bestMove);
    out.line += ',';
    for (auto& w : block.warnings) out.warnings.push_back(std::move(w));
  }
  return out;
}

}  // namespace quillon::tools
