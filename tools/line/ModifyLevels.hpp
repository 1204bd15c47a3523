/** @file ModifyLevels.hpp The line-level transformer: colour counts of `PellidoLevels9x9`, mirror images and rotations.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {

/// On start, counts the colours of levels 1 to 120 of `PellidoLevels9x9` and appends them as
/// one line "{c1,c2,...,}" to "/PellidoLevelLineData.txt", then logs "Done!!". The
/// transformations and the solved-grid check are operations for other code (and scripts)
/// to call; the grid's rows are kept in `currentLeveldatabyline`.
class ModifyLevels : public engine::Component {
 public:
  static constexpr int kLevels = 120;

  SolvedGridCheck check;
  std::vector<std::string> leveldatabyline;
  std::vector<std::string> currentLeveldatabyline;
  std::string CurrentLevelData;
  std::string CurrentLevelValues;
  std::vector<std::string> filesWritten;

  void Start() override;

  [[nodiscard]] int CheckColorNumbers(const std::string& level) const;
  bool WriteFile(const std::string& leveldata);
  std::string FlipV(const std::string& leveldatav);
  std::string FlipH(const std::string& leveldata);
  [[nodiscard]] std::string reserveString(const std::string& originalString) const;
  std::string RotateLeft(const std::string& leveldata);
  std::string RotateRight(const std::string& leveldata);
  std::string splitByLine(const std::string& leveldata);
  [[nodiscard]] bool CheckIsGoodLevel(const std::string& level) { return check.CheckIsGoodLevel(level); }

 private:
  /// The row split the transformations share; `storeDimension` as each of them does.
  void splitRows(const std::string& grid, bool storeDimension);
};

}  // namespace quillon::line
