/** @file Auto.hpp The line-puzzle editor variant: end points placed by touch, solved grids appended. */
#pragma once

#include "tools/line/LineEditorTool.hpp"

namespace quillon::line {

/// Setup mode places end points "A".."K" on touched squares (or clears them); play mode
/// draws; each stroke that leaves the grid solved appends it to "/LineLevelData.data".
class Auto : public LineEditorTool {
 public:
  static engine::Ref<Auto> control;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Appends the grid; false when the write failed.
  bool WriteFile();

 protected:
  void onLevelSolved() override;

 private:
  void setupTouch();
};

}  // namespace quillon::line
