/** @file Taps on the board (walk there, push a chosen box there), redo, and the deadlock warning of the level
 * controller. */
#include <algorithm>
#include <cmath>

#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ScreenQuery.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/search/PathFinder.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"

namespace quillon {

namespace {

// A chosen box glows warm, a box of a deadlock red; both stay readable on a target.
constexpr engine::Color kChosenColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr engine::Color kDeadlockColor{0.9f, 0.15f, 0.1f, 1.0f};
// How long the "can't" sign shows after a tap out of reach.
constexpr double kRefusalSeconds = 1.0;
// Half a beat of the undo button's pulse while a deadlock stands.
constexpr double kPulseSeconds = 0.4;

}  // namespace

void LevelControl::Redo() {
  if (inputLocked()) return;
  if (LevelMove* figure = LevelMove::Instance.get()) {
    figure->StopFollowing();
    figure->Redo();
  }
}

std::optional<std::pair<int, int>> LevelControl::cellOnScreen(engine::Vec2 screen) const {
  const engine::Camera* camera = cam ? cam.get() : engine::ScreenQuery::MainCamera();
  if (!camera) return std::nullopt;
  const engine::Ray ray = engine::ScreenQuery::ScreenPointToRay(*camera, screen);
  // The board's cells stand on the plane of the board offset.
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  const float t = (currentPosition.y - ray.origin.y) / ray.direction.y;
  if (t < 0) return std::nullopt;
  return cellAt(ray.origin + ray.direction * t);
}

void LevelControl::TapScreen(engine::Vec2 screen) {
  if (const auto cell = cellOnScreen(screen)) TapCell(cell->first, cell->second);
}

void LevelControl::TapCell(int row, int column) {
  LevelMove* figure = LevelMove::Instance.get();
  if (!figure || !boardBuilt_ || inputLocked()) return;
  const rules::Board& board = figure->board();
  const rules::Cell cell{row, column};
  if (board.hasBox(cell)) {
    selectedBox = selectedBox == cell ? std::nullopt : std::optional<rules::Cell>(cell);
    markBoxes();
    return;
  }
  const std::optional<std::string> path =
      selectedBox ? search::PathFinder::push(board, *selectedBox, cell) : search::PathFinder::walk(board, cell);
  selectedBox.reset();
  markBoxes();
  if (!path) {
    engine::Log::Info("Tap: cell " + std::to_string(row) + "," + std::to_string(column) + " is out of reach");
    tapRefused = true;
    if (auto* label = HintText.get()) label->text = Settings::getWording(WordingKey::OutOfReach);
    if (refusalRoutine_) StopRoutine(refusalRoutine_);
    refusalRoutine_ = StartRoutine(hideRefusal());
    return;
  }
  tapRefused = false;
  figure->Follow(*path);
}

engine::Routine LevelControl::hideRefusal() {
  co_await engine::WaitSeconds(kRefusalSeconds);
  tapRefused = false;
  if (auto* label = HintText.get(); label && label->text == Settings::getWording(WordingKey::OutOfReach))
    label->text.clear();
  refusalRoutine_ = 0;
}

void LevelControl::BoardChanged() {
  const LevelMove* figure = LevelMove::Instance.get();
  deadlockBoxes = figure ? warning_.check(figure->board(), hint_.table()) : std::vector<rules::Cell>{};
  if (!deadlockBoxes.empty() && !undoPulse_) {
    undoPulse_ = StartRoutine(pulseUndo());
  } else if (deadlockBoxes.empty() && undoPulse_) {
    StopRoutine(undoPulse_);
    undoPulse_ = 0;
    tintUndo(false);
  }
  if (selectedBox && figure && !figure->board().hasBox(*selectedBox)) selectedBox.reset();
  // A hint speaks of the position it was asked on.
  if (hintAnswer && hintAskedOn_ != StepsHistory) {
    hintAnswer.reset();
    hintUndos.reset();
    if (auto* label = HintText.get()) label->text.clear();
    if (engine::GameObject* arrow = HintArrow.get()) arrow->SetActive(false);
  }
  markBoxes();
}

void LevelControl::pollWarning() {
  if (warning_.poll()) BoardChanged();
  // A box that reaches its target lights up when it arrives, after the board named it.
  if (!deadlockBoxes.empty()) markBoxes();
}

void LevelControl::settleWarning() {
  // The tables may bring a proof of their own, so twice.
  for (int round = 0; round < 2; ++round) {
    warning_.wait();
    pollWarning();
  }
}

engine::Routine LevelControl::pulseUndo() {
  for (bool lit = true; !deadlockBoxes.empty(); lit = !lit) {
    tintUndo(lit);
    co_await engine::WaitSeconds(kPulseSeconds);
  }
  tintUndo(false);
  undoPulse_ = 0;
}

void LevelControl::tintUndo(bool lit) {
  const UI_Level* ui = UI_Level::control.get();
  engine::GameObject* button = ui ? ui->UI_Game_Undo.get() : nullptr;
  auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  if (!undoColor_) undoColor_ = image->color;
  image->color = lit ? kDeadlockColor : *undoColor_;
}

void LevelControl::markBoxes() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure) return;
  for (const LevelMove::BoxPiece& piece : figure->boxes()) {
    engine::GameObject* box = piece.object.get();
    auto* r = box ? box->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) continue;
    if (!boxColor_) boxColor_ = r->color;
    const bool dead = std::find(deadlockBoxes.begin(), deadlockBoxes.end(), piece.cell) != deadlockBoxes.end();
    r->color = dead ? kDeadlockColor : selectedBox == piece.cell ? kChosenColor : *boxColor_;
    // A box on its target shows the target's glow instead of its colour, which would hide the
    // red: the glow is held back while the box is named, and given back after.
    const auto held = std::find(glowHeld_.begin(), glowHeld_.end(), box);
    if (dead && r->highlight > 0) {
      r->highlight = 0;
      if (held == glowHeld_.end()) glowHeld_.push_back(box);
    } else if (!dead && held != glowHeld_.end()) {
      r->highlight = figure->board().isTarget(piece.cell) ? 1.0f : 0.0f;
      glowHeld_.erase(held);
    }
  }
}

}  // namespace quillon
