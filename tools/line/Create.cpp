/** @file Create.cpp The line-puzzle level editor: empty grids, items placed with the mouse, lines drawn, levels saved.
 */
#include "tools/line/Create.hpp"

#include "engine/Input.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

// Routes each frame's mouse input either to placing and clearing items or to drawing lines,
// depending on isSetupMode. Both saves append the current GameData to the same file and differ
// only in the prefix put before the label text. A stroke that solves the grid saves it as a level,
// and the popup opens only when that write succeeded.
engine::Ref<Create> Create::control;

void Create::Awake() {
  LineDrawingTool::Awake();
  claimControl(control, *this);
}

void Create::OnDestroy() { releaseControl(control, *this); }

void Create::Update() {
  if (isSetupMode)
    setupClick();
  else
    updateDrawing();
}

void Create::setupClick() {
  if (!engine::Input::GetMouseButtonDown(0) || pointerOnUi()) return;
  const auto hit = PointerQuery::cellUnder(engine::Input::mousePosition(), {0, 0});
  if (!hit || hit->cell < 0 || hit->cell >= static_cast<int>(GameData().size())) return;
  // Clicking an occupied cell clears it, whatever the palette holds.
  if (clearCell(hit->cell)) return;
  // The index found here serves twice: npos rejects letters that are no item, and any other value
  // picks the matching template from Slides.
  const auto slot = LineGrid::kItemLetters.find(CreateValue);
  if (slot == std::string_view::npos) return;
  placeCellObject(hit->cell, Slides[slot], hit->object->transform().position());
  board.setCell(hit->cell, CreateValue);
}

bool Create::save(const std::string& prefix) {
  const std::string label = LevelText ? LevelText->text : std::string();
  if (!appendToData("Varnex.data", LineFiles::editorSave(prefix, label, GameData()))) return false;
  StartRoutine(ShowCompleteSign());
  return true;
}

bool Create::WriteFile() { return save("Level "); }

bool Create::WriteFile2() { return save("Solution "); }

engine::Routine Create::ShowCompleteSign() {
  if (auto* sign = CompletedSign.get()) sign->SetActive(true);
  co_await engine::WaitSeconds(0.5);
  // The reference is looked up again because the sign may have been destroyed during the
  // half-second wait.
  if (auto* sign = CompletedSign.get()) sign->SetActive(false);
}

void Create::onLevelSolved() {
  if (WriteFile()) openPopup();
}

}  // namespace quillon::line
