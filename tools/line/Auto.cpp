/** @file Auto.cpp The line-puzzle editor variant: end points placed by touch, solved grids appended. */
#include "tools/line/Auto.hpp"

#include "engine/Input.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

engine::Ref<Auto> Auto::control;

void Auto::Awake() {
  LineDrawingTool::Awake();
  claimControl(control, *this);
}

void Auto::OnDestroy() { releaseControl(control, *this); }

void Auto::Update() {
  if (engine::Input::touchCount() == 0) return;
  if (isSetupMode)
    setupTouch();
  else
    updateDrawing();
}

void Auto::setupTouch() {
  const engine::Touch& touch = engine::Input::GetTouch(0);
  if (touch.phase != engine::TouchPhase::Began || pointerOnUi()) return;
  const auto hit = PointerQuery::cellUnder(touch.position, {0, -1});
  // Only a square counts: placing and clearing both go through the cell's square.
  if (!hit || hit->object->tag != "square") return;
  if (hit->cell < 0 || hit->cell >= static_cast<int>(GameData().size())) return;
  if (clearCell(hit->cell)) return;
  if (CreateValue < 'A' || CreateValue > 'K') return;
  placeCellObject(hit->cell, Dots[static_cast<std::size_t>(CreateValue - 'A')], hit->object->transform().position());
  board.setCell(hit->cell, CreateValue);
}

bool Auto::WriteFile() { return appendToData("LineLevelData.data", LineFiles::variantSave(GameData())); }

void Auto::onLevelSolved() {
  if (WriteFile()) openPopup();
}

}  // namespace quillon::line
