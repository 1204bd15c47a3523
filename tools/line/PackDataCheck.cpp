/** @file PackDataCheck.cpp The level-data check of the 80-level block packs. */
#include "tools/line/PackDataCheck.hpp"

namespace quillon::line {

// Builds the pack names and checks the data line of each level block for characters other than
// "b". The names are made on the first call and shared afterwards, sizes outermost, so index 6 is
// "Levels_5x5_Practice". check keeps no state and gathers its findings in a report.
const std::array<std::string, 18>& PackDataCheck::packNames() {
  static const std::array<std::string, 18> names = [] {
    std::array<std::string, 18> out;
    const char* sizes[] = {"4x4", "5x5", "6x6"};
    const char* kinds[] = {"Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"};
    std::size_t i = 0;
    for (const char* s : sizes)
      for (const char* k : kinds) out[i++] = std::string("Levels_") + s + "_" + k;
    return out;
  }();
  return names;
}

PackDataCheck::Report PackDataCheck::check(std::string_view packName, const std::vector<std::string>& lines) {
  Report report;
  const std::string name(packName);
  for (int b = 0; b < kLevels * kBlockLines; b += kBlockLines) {
    const int level = (b + kBlockLines) / kBlockLines;
    const auto dataLine = static_cast<std::size_t>(b + 1);
    // Later blocks lie further down, so one error covers all the remaining levels and the loop can
    // stop.
    if (dataLine >= lines.size()) {
      report.errors.push_back("File:" + name + " has " + std::to_string(lines.size()) + " lines, " +
                              std::to_string(kMinLines) + " needed; levels from " + std::to_string(level) +
                              " on are missing");
      break;
    }
    const std::string& data = lines[dataLine];
    // Positions start at 0: "bbab" reports location 2. An empty line reports nothing, while a
    // trailing carriage return would be reported.
    for (std::size_t j = 0; j < data.size(); ++j)
      if (data[j] != 'b')
        report.info.push_back("File:" + name + ",Level:" + std::to_string(level) + ",location:" + std::to_string(j) +
                              "!=b");
  }
  return report;
}

}  // namespace quillon::line
