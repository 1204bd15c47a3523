/** @file CreateLevels.hpp The line-level pack player: builds the selected level of `LinkLevels` and lets it be drawn.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/line/LineDrawingTool.hpp"

namespace quillon::line {

/// Plays level `SelectedLevel` (1 to 50) of the pack `LinkLevels`. The level number lives in
/// the settings object, which survives the reloads that `NextLevel` and `PreviousLevel` do;
/// the scene binds `readSelectedLevel` and `writeSelectedLevel` to it.
class CreateLevels : public LineDrawingTool {
 public:
  static engine::Ref<CreateLevels> control;
  static constexpr int kLastLevel = 50;

  std::function<int()> readSelectedLevel;
  std::function<void(int)> writeSelectedLevel;

  std::vector<std::string> leveldatabyline;
  std::vector<std::string> currentLeveldatabyline;
  std::string CurrentLevelData;
  std::string CurrentLevelValues;
  std::string CurrentLevelSolution;
  std::int32_t CurrentLevelBestMove = 0;
  engine::Vec3 CurrentLevelPlayerOriginalPosition{};
  engine::Vec3 camPosition{};

  void Awake() override;
  void Start() override;
  void Update() override { updateDrawing(); }
  void OnDestroy() override;

  /// Reads the selected level and builds its grid. A level outside 1 to kLastLevel, or one
  /// the pack does not hold, leaves the grid empty and says so in the log and on the lines
  /// label (an empty grid is never "completed").
  void CreateLevel();
  void NextLevel();
  void PreviousLevel();
  /// Solved: the popup opens and the summary stays as it was; otherwise the summary is written.
  void checkLevelCompleted() override;

  /// Why no level is shown, or empty when one is.
  std::string unplayable;

 private:
  [[nodiscard]] int selectedLevel() const { return readSelectedLevel ? readSelectedLevel() : 1; }
};

}  // namespace quillon::line
