/** @file Tests of the best-move line: missing headers, wrapped solutions, the trailing comma. */
#include "tools/box/BestMoveLine.hpp"

#include <gtest/gtest.h>

#include "game/core/LevelText.hpp"

namespace quillon::tools {
namespace {

TEST(BestMoveLine, CountsWrappedSolutionsAndMissingLevels) {
  const auto lines = rules::splitLines(
      "Level 601\n\n#####\n#@$.#\n#####\n\nAuthor: a\n\nrr\nRR\nr\n\n"
      "Level 603\n\n#####\n#@$.#\n#####\n\n-\nR\n\n");
  const auto out = bestMoveLine(lines, 601, 604);
  EXPECT_EQ(out.line, "5,0,1,0,");
  EXPECT_TRUE(out.warnings.empty());
}

TEST(BestMoveLine, ReportsABlockCutShort) {
  const auto out = bestMoveLine(rules::splitLines("Level 9\n\n###\n#@#\n###\n\n-\nrr"), 9, 9);
  EXPECT_EQ(out.line, "2,");
  EXPECT_EQ(out.warnings.size(), 1u);
}

}  // namespace
}  // namespace quillon::tools
