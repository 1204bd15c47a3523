/** @file CreateLevels.cpp The line-level pack player: builds the selected level of `LinkLevels` and lets it be drawn.
 */
#include "tools/line/CreateLevels.hpp"

#include <algorithm>
#include <cctype>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

// Loads one level as text, turns it into a board with squares and dots, and then reports progress
// on the lines label. Start runs CreateLevel before it writes the size label and makes the first
// completion check, since both depend on the grid built there. A failure to load is kept as a
// sentence in unplayable, which later checks show in place of the summary. NextLevel and
// PreviousLevel store a new number and restart instead of rebuilding in place.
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
  unplayable.clear();
  const int number = selectedLevel();
  const auto text = engine::Resources::LoadText("LinkLevels");  // logs its own line when missing
  if (number < 1 || number > kLastLevel) {
    unplayable = "Level " + std::to_string(number) + " is not one of LinkLevels' levels 1 to " +
                 std::to_string(kLastLevel) + ".";
  } else if (!text) {
    unplayable = "LinkLevels cannot be read.";
  }
  leveldatabyline = text && unplayable.empty() ? LineFiles::splitLines(*text) : std::vector<std::string>{};
  const auto level = unplayable.empty() ? LineFiles::readPackLevel(leveldatabyline, number) : std::nullopt;
  // Each test runs only while unplayable is empty, so the first reason found is the one reported,
  // and level is dereferenced only once it is known to hold a value.
  if (unplayable.empty() && (!level || LineFiles::trim(level->values).empty()))
    unplayable = "LinkLevels holds no level " + std::to_string(number) + ".";
  else if (unplayable.empty() && LineFiles::trim(level->values).size() > LineGrid::kMaxCells)
    unplayable = "Level " + std::to_string(number) + " of LinkLevels is larger than a line grid may be (" +
                 std::to_string(LineGrid::kMaxCells) + " cells).";
  if (!unplayable.empty()) {
    engine::Log::Error(unplayable);
  } else {
    // The texts are appended, not assigned, so these fields must be empty when a level is built.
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
      // SquareCount is taken before placeSquare is called, so a dot is filed under the count as it
      // stood before its own square. Letter 'C' takes Dots[2].
      const int cell = SquareCount;
      placeSquare(at);
      if (LineGrid::isEndPoint(row[j])) placeCellObject(cell, Dots[static_cast<std::size_t>(row[j] - 'A')], at);
    }
  }
  setupCamera();
}

void CreateLevels::NextLevel() {
  const int level = selectedLevel();
  // The number is written before Restart so that the reload can pick it up. Clamping makes level
  // 50 reload itself and brings a number such as 70 back to 50.
  if (writeSelectedLevel) writeSelectedLevel(std::clamp(level + 1, 1, kLastLevel));
  Restart();
}

void CreateLevels::PreviousLevel() {
  const int level = selectedLevel();
  if (writeSelectedLevel) writeSelectedLevel(std::clamp(level - 1, 1, kLastLevel));
  Restart();
}

void CreateLevels::checkLevelCompleted() {
  if (!unplayable.empty()) {
    setText(Linestext, unplayable);
    return;
  }
  const LineSummary s = board.summary();
  if (s.solved()) {
    openPopup();
    return;
  }
  setText(Linestext, s.text());
}

}  // namespace quillon::line
