/** @file SelectLevelbyRule.hpp Appends numbered level blocks to "/Levels_6x6_Entrance.txt". */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace quillon::line {

/// On start, resets the block number to 1 and logs "Done!!! Total Levels:1". `SaveLevelData`
/// appends one block (heading, level data, hint data, solution data, empty line) and
/// advances the number only when the write succeeded.
class SelectLevelbyRule : public engine::Component {
 public:
  std::vector<std::string> leveldatabyline;
  std::int32_t LevelCount = 0;
  std::vector<std::string> filesWritten;

  void Start() override;
  bool SaveLevelData(const std::string& subtitle, const std::string& leveldata, const std::string& hintdata,
                     const std::string& solutiondata);
};

}  // namespace quillon::line
