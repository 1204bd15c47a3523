/** @file AutoGenerateLevel.hpp The line-level checker (start-up check of `LinkLevels7x7`) and the 4 x 4 generator
 * routine. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Routine.hpp"
#include "tools/line/GridEnumerator.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {

/// On start, checks solved levels 1 to 120 of `LinkLevels7x7` and logs "Level N : Bad" for
/// each invalid one, then "Done!!". `StartGenLevels` (a button) runs the generator routine,
/// which appends every accepted 4 x 4 grid to "/LinkLevels5x5New.txt".
///
/// The generator tries more than 500 million last-cell options; waiting one frame after
/// each, as a frame-per-grid routine would, would take days at 60 frames a second. It
/// yields instead after `optionsPerFrame` options of any cell, which gives the same
/// lines in the same order.
class AutoGenerateLevel : public engine::Component {
 public:
  static constexpr int kLevels = 120;

  /// The check's fields: LevelData, GameData, Dimension, PrePosition, EndPosition, counts.
  SolvedGridCheck check;
  std::vector<std::string> leveldatabyline;
  std::vector<std::string> currentLeveldatabyline;
  std::string CurrentLevelData;
  std::string CurrentLevelValues;

  std::uint64_t optionsPerFrame = 2'000'000;
  std::vector<std::string> filesWritten;

  void Start() override;

  [[nodiscard]] bool CheckIsGoodLevel(const std::string& level) { return check.CheckIsGoodLevel(level); }
  /// Starts the generator routine (once; a second press while it runs does nothing).
  void StartGenLevels();
  engine::Routine GenLevels();
  /// Appends one accepted grid; false when the write failed.
  bool WriteFile(int levelnumber, const std::string& leveldata);

  [[nodiscard]] bool generating() const noexcept { return generating_; }
  [[nodiscard]] bool generatorFinished() const noexcept { return finished_; }
  [[nodiscard]] int levelnumber() const noexcept { return levelnumber_; }

 private:
  bool generating_ = false;
  bool finished_ = false;
  int levelnumber_ = 0;
};

}  // namespace quillon::line
