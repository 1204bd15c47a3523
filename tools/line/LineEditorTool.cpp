/** @file LineEditorTool.cpp What the two editors share: blank grids, setup and play modes, appending to a data file. */
#include "tools/line/LineEditorTool.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

// Gives the editors their blank grids, their setup and play switch and their saving. A new grid
// replaces the scene objects and the board's text together, and clearing a cell likewise changes
// both. Saves go through LineFiles, whose error text is logged here and becomes a plain false.
void LineEditorTool::Start() {
  engine::Log::Info(engine::Application::persistentDataPath().string());
  if (auto* t = CreateValueText.get()) t->text = createValueCaption(CreateValue);
}

void LineEditorTool::SetCreateValue(char letter) {
  CreateValue = letter;
  if (auto* t = CreateValueText.get()) t->text = createValueCaption(letter);
}

void LineEditorTool::createSize(int dimension) {
  Dimension = dimension;
  CreateBlankLevel(Dimension);
}

void LineEditorTool::CreateBlankLevel(int dimension) {
  if (dimension < 1) return;
  clearGrid();
  // Must precede the squares, which are placed from the start position set here. Row by row from a
  // zeroed counter, the square at row 1, column 2 of a 4 x 4 grid gets number 6, its cell index.
  beginGrid(dimension, std::string(static_cast<std::size_t>(dimension * dimension), LineGrid::kEmpty));
  for (int r = 0; r < dimension; ++r)
    for (int c = 0; c < dimension; ++c)
      placeSquare({StartPositionX + static_cast<float>(c), StartPositionY - static_cast<float>(r), -5.0f});
  setupCamera();
}

void LineEditorTool::switchMode() {
  isSetupMode = !isSetupMode;
  setText(ModeText, isSetupMode ? "Setup" : "Play");
}

bool LineEditorTool::appendToData(const std::string& fileName, const std::vector<std::string>& lines) {
  const auto path = engine::Application::persistentDataPath() / fileName;
  const std::string error = LineFiles::appendLines(path, lines);
  if (!error.empty()) {
    engine::Log::Error(error);
    return false;
  }
  filesWritten.push_back(path.string());
  return true;
}

// The scene object decides, not the letter: a cell merely painted by a line has none and stays as
// it is.
bool LineEditorTool::clearCell(int n) {
  engine::World& world = gameObject().world();
  engine::GameObject* existing = world.Find(LineGrid::cellObjectName(n));
  if (!existing) return false;
  world.Destroy(*existing);
  board.setCell(n, LineGrid::kEmpty);
  return true;
}

}  // namespace quillon::line
