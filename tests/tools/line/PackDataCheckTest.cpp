/** @file PackDataCheckTest.cpp The level-data check of the block packs. */
#include <gtest/gtest.h>

#include "tools/line/PackDataCheck.hpp"

namespace quillon::line {
namespace {

// Exercises the level-data check on made-up packs, then the order of the pack names. The first two
// tests share this helper, which writes 80 blocks of five lines, so the data of level k stands at
// index 5 * (k - 1) + 1: 11 for level 3, 396 for level 80.
std::vector<std::string> pack(const std::string& dataOfLevel3) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 80; ++k) {
    lines.push_back("Level " + std::to_string(k) + " Easy");
    lines.push_back(k == 3 ? dataOfLevel3 : "bbbb");
    lines.push_back("A##A");
    lines.push_back("AaaA");
    lines.push_back("");
  }
  return lines;
}

TEST(PackDataCheck, ReportsEachCharacterThatIsNotB) {
  EXPECT_TRUE(PackDataCheck::check("P", pack("bbbb")).info.empty());
  const auto r = PackDataCheck::check("Levels_4x4_Easy", pack("bbxb"));
  EXPECT_EQ(r.info, (std::vector<std::string>{"File:Levels_4x4_Easy,Level:3,location:2!=b"}));
  EXPECT_TRUE(r.errors.empty());
}

TEST(PackDataCheck, ShortPackReportsWhatIsMissing) {
  auto lines = pack("bbbb");
  lines.resize(396);  // the level data of block 80 would be line 396
  auto r = PackDataCheck::check("P", lines);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("from 80 on"), std::string::npos) << r.errors[0];
  // Index 396, the data of block 80, is now the last line, and no error is expected although the
  // three lines after it are missing.
  lines.resize(397);
  EXPECT_TRUE(PackDataCheck::check("P", lines).errors.empty());
}

TEST(PackDataCheck, PackOrder) {
  const auto& names = PackDataCheck::packNames();
  EXPECT_EQ(names.front(), "Levels_4x4_Practice");
  EXPECT_EQ(names[6], "Levels_5x5_Practice");
  EXPECT_EQ(names.back(), "Levels_6x6_Extreme");
}

}  // namespace
}  // namespace quillon::line
