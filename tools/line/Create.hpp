/** @file Create.hpp The line-puzzle level editor: empty grids, items placed with the mouse, lines drawn, levels saved.
 */
#pragma once

#include <array>
#include <string>

#include "engine/Routine.hpp"
#include "tools/line/LineEditorTool.hpp"

namespace quillon::line {

/// The editor. Setup mode places the palette's item on the clicked cell (or clears the cell);
/// play mode draws lines. Saves append to "/Varnex.data" in the data folder, on request and
/// each time a stroke leaves the grid solved. The palette's `CreateValue_U` ... `CreateValue_z`
/// and `CreateValueA` ... `CreateValueK` choose the letter; only item letters place anything.
class Create : public LineEditorTool {
 public:
  static engine::Ref<Create> control;

  /// Item templates SlideU..Slidez, in the order of LineGrid::kItemLetters.
  std::array<engine::Prefab, LineGrid::kItemLetters.size()> Slides;
  engine::Ref<engine::GameObject> CompletedSign;
  engine::Ref<engine::Text> LevelText;
  char CreateSlideValue = 'B';

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Appends the level ("Level " + the level label); false when the write failed.
  bool WriteFile();
  /// Appends the solution ("Solution " + the level label); false when the write failed.
  bool WriteFile2();
  engine::Routine ShowCompleteSign();

 protected:
  void onLevelSolved() override;

 private:
  bool save(const std::string& prefix);
  void setupClick();
};

}  // namespace quillon::line
