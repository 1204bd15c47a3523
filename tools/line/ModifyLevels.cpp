/** @file ModifyLevels.cpp The line-level transformer: colour counts of `PellidoLevels9x9`, mirror images and rotations.
 */
#include "tools/line/ModifyLevels.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "tools/line/LineFiles.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/LineTransform.hpp"

namespace quillon::line {

// Reads the levels one by one, collects their colour counts in a single string and appends it to a
// file through WriteFile. The transformations work apart from that run: each stores the rows of
// its input through splitRows and leaves the result to LineTransform.
void ModifyLevels::Start() {
  const auto text = engine::Resources::LoadText("PellidoLevels9x9");
  // A text that cannot be loaded is treated as empty, so no heading is found and the counts repeat
  // whatever CurrentLevelData held before.
  leveldatabyline = LineFiles::splitLines(text.value_or(std::string()));
  std::string counts;
  for (int n = 1; n <= kLevels; ++n) {
    // A missing heading counts the previous level again (level 1 then counts 0).
    if (const auto level = LineFiles::readOneLineLevel(leveldatabyline, n)) CurrentLevelData = *level;
    counts += std::to_string(CheckColorNumbers(CurrentLevelData)) + ",";
  }
  // A failed write ends the run here, without the closing log message.
  if (!WriteFile(counts)) return;
  engine::Log::Info("Done!!");
}

int ModifyLevels::CheckColorNumbers(const std::string& level) const { return LineTransform::CheckColorNumbers(level); }

// Appends, so a second run adds another line instead of replacing the first. The path is noted in
// filesWritten only after a successful write.
bool ModifyLevels::WriteFile(const std::string& leveldata) {
  const auto path = engine::Application::persistentDataPath() / "PellidoLevelLineData.txt";
  const std::string error = LineFiles::appendLines(path, {"{" + leveldata + "}"});
  if (!error.empty()) {
    engine::Log::Error(error);
    return false;
  }
  filesWritten.push_back(path.string());
  return true;
}

// The stored rows are those of the input, not of the result: after FlipH("abcd") returns "badc"
// they are still "ab" and "cd".
void ModifyLevels::splitRows(const std::string& grid, bool storeDimension) {
  currentLeveldatabyline = LineTransform::rows(grid);
  if (storeDimension) check.Dimension = LineGrid::dimensionOf(grid.size());
}

std::string ModifyLevels::FlipV(const std::string& leveldatav) {
  // The only transformation that leaves check.Dimension as it was, so an earlier grid's width can
  // remain there.
  splitRows(leveldatav, false);
  return LineTransform::FlipV(leveldatav);
}

std::string ModifyLevels::FlipH(const std::string& leveldata) {
  splitRows(leveldata, true);
  return LineTransform::FlipH(leveldata);
}

std::string ModifyLevels::reserveString(const std::string& originalString) const {
  return LineTransform::reserveString(originalString);
}

std::string ModifyLevels::RotateLeft(const std::string& leveldata) {
  splitRows(leveldata, true);
  return LineTransform::RotateLeft(leveldata);
}

std::string ModifyLevels::RotateRight(const std::string& leveldata) {
  splitRows(leveldata, true);
  return LineTransform::RotateRight(leveldata);
}

std::string ModifyLevels::splitByLine(const std::string& leveldata) {
  splitRows(leveldata, true);
  return LineTransform::splitByLine(leveldata);
}

}  // namespace quillon::line
