/** @file CreateLevels.cpp The line-level pack player: builds the selected level of `LinkLevels` and lets it be drawn.
 */
#include "tools/line/CreateLevels.hpp"

#include <cctype>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

engine::Ref<CreateLevels> CreateLevels::control;

void CreateLevels::Awake() {
  LineDrawingTool::Awake();
  claimControl(control, *this);
}

void CreateLevels::OnDestroy() { releaseControl(control, *this); }

void CreateLevels::Start() {
  closePopup();
  setText(Titletext, "Level " + std::to_string(selectedLevel()));
  CreateLevel();
  setText(Dimensiontext, std::to_string(Dimension) + "x" + std::to_string(Dimension));
  checkLevelCompleted();
}

void CreateLevels::CreateLevel() {
  const auto text = engine::Resources::LoadText("LinkLevels");
  if (!text) return;
  leveldatabyline = LineFiles::splitLines(*text);
  const int number = selectedLevel();
  const auto level = LineFiles::readPackLevel(leveldatabyline, number);
  if (!level) {
    engine::Log::Error("LinkLevels holds no level " + std::to_string(number) + ".");
  } else {
    CurrentLevelData += level->data;
    CurrentLevelValues += level->values;
    CurrentLevelSolution += level->solution;
  }
  const std::string grid = LineFiles::trim(CurrentLevelValues);
  beginGrid(LineGrid::dimensionOf(grid.size()), grid);
  // The rows with trailing white space removed (the last line feed), one per line.
  std::string rows = CurrentLevelData;
  while (!rows.empty() && std::isspace(static_cast<unsigned char>(rows.back()))) rows.pop_back();
  currentLeveldatabyline = LineFiles::splitLines(rows);
  for (std::size_t i = 0; i < currentLeveldatabyline.size() && !grid.empty(); ++i) {
    const std::string& row = currentLeveldatabyline[i];
    for (std::size_t j = 0; j < row.size(); ++j) {
      const engine::Vec3 at{StartPositionX + static_cast<float>(j), StartPositionY - static_cast<float>(i), -5.0f};
      const int cell = SquareCount;
      placeSquare(at);
      if (LineGrid::isEndPoint(row[j])) placeCellObject(cell, Dots[static_cast<std::size_t>(row[j] - 'A')], at);
    }
  }
  setupCamera();
}

void CreateLevels::NextLevel() {
  const int level = selectedLevel();
  if (writeSelectedLevel) writeSelectedLevel(level >= kLastLevel ? kLastLevel : level + 1);
  Restart();
}

void CreateLevels::PreviousLevel() {
  const int level = selectedLevel();
  if (writeSelectedLevel) writeSelectedLevel(level <= 1 ? 1 : level - 1);
  Restart();
}

void CreateLevels::checkLevelCompleted() {
  const LineSummary s = board.summary();
  if (s.solved()) {
    openPopup();
    return;
  }
  setText(Linestext, s.text());
}

}  // namespace quillon::line
