/** @file LineDrawingTool.cpp What the three drawing tools share: the grid's scene objects and the finger drawing. */
#include "tools/line/LineDrawingTool.hpp"

#include <algorithm>

#include "engine/Input.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/EventSystem.hpp"

namespace quillon::line {

void LineDrawingTool::Awake() {
  board.onLinkAdded([this](const Link& l) { linkAdded(l); });
  board.onLinkRemoved([this](const Link& l) { linkRemoved(l); });
}

void LineDrawingTool::setText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}

engine::Vec3 LineDrawingTool::cellPosition(int cell) const {
  const int d = Dimension > 0 ? Dimension : 1;
  return {StartPositionX + static_cast<float>(cell % d), StartPositionY - static_cast<float>(cell / d), -5.0f};
}

void LineDrawingTool::clearGrid() {
  engine::World& world = gameObject().world();
  world.forEachObject([&](engine::GameObject& o) {
    if (o.destroyed()) return;
    const std::string& n = o.name;
    const bool square = n.size() > 1 && n[0] == 'S' && LineGrid::cellOfObjectName(n);
    const bool cellObject = n.size() > 1 && n[0] == 'D' && LineGrid::cellOfObjectName(n);
    if (square || cellObject || LineGrid::parseLinkName(n)) world.Destroy(o);
  });
  SquareCount = 0;
}

void LineDrawingTool::beginGrid(int dimension, std::string grid) {
  Dimension = dimension;
  StartPositionY = LineGrid::startPositionY(dimension);
  StartPositionX = LineGrid::startPositionX(dimension);
  // Links of an earlier grid are scene objects the model no longer knows: drop the
  // mirror while the model is reset so nothing is destroyed twice.
  board.onLinkRemoved({});
  board.reset(std::move(grid));
  board.onLinkRemoved([this](const Link& l) { linkRemoved(l); });
}

engine::GameObject* LineDrawingTool::placeSquare(engine::Vec3 position) {
  engine::GameObject& s = gameObject().world().Instantiate(Square, position, transform().eulerAngles());
  s.name = LineGrid::squareName(SquareCount);
  ++SquareCount;
  return &s;
}

engine::GameObject* LineDrawingTool::placeCellObject(int cell, const engine::Prefab& prefab, engine::Vec3 position) {
  if (!prefab) return nullptr;
  engine::GameObject& o = gameObject().world().Instantiate(prefab, position, transform().eulerAngles());
  o.name = LineGrid::cellObjectName(cell);
  return &o;
}

void LineDrawingTool::setupCamera() {
  engine::GameObject* camObject = gameObject().world().Find("Main Camera");
  cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (auto* c = cam.get()) {
    c->orthographic = true;
    // D cells across the width, as on the portrait phone screens the tools were made for.
    // On a landscape window that would cut off most rows, so there the view grows until
    // every row fits, with room above and below for the labels.
    const float acrossWidth =
        LineGrid::orthographicHalfHeight(engine::Input::screenWidth(), engine::Input::screenHeight(), Dimension);
    c->orthographicSize = std::max(acrossWidth, static_cast<float>(Dimension) * 0.5f / kGridShareOfHeight);
  }
}

void LineDrawingTool::openPopup() {
  if (auto* p = LevelCompleted.get()) p->SetActive(true);
}

void LineDrawingTool::closePopup() {
  if (auto* p = LevelCompleted.get()) p->SetActive(false);
}

bool LineDrawingTool::popupOpen() const {
  auto* p = LevelCompleted.get();
  return p && p->activeSelf();
}

void LineDrawingTool::linkAdded(const Link& link) {
  const engine::Prefab& prefab = Links[static_cast<std::size_t>(link.colour)];
  const engine::Vec3 a = cellPosition(link.from);
  const engine::Vec3 b = cellPosition(link.to);
  const engine::Vec3 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f};
  // A vertical link is the horizontal template turned a quarter.
  const engine::Vec3 rotation = a.x == b.x ? engine::Vec3{0, 0, 90} : transform().eulerAngles();
  engine::GameObject& o = gameObject().world().Instantiate(prefab, mid, rotation);
  o.name = link.name();
  o.tag = std::string(LineGrid::colourTag(link.colour));
}

void LineDrawingTool::linkRemoved(const Link& link) {
  engine::World& world = gameObject().world();
  if (engine::GameObject* o = world.Find(link.name())) world.Destroy(*o);
}

void LineDrawingTool::Restart() {
  engine::World& world = gameObject().world();
  world.LoadScene(world.activeScene());
}

void LineDrawingTool::updateData() {
  setText(gameDatatext, board.gameDataText());
  setText(startObjecttext, board.hasStart() ? board.startObjectName() : std::string());
  setText(endObjecttext, board.hasEnd() ? board.endObjectName() : std::string());
}

void LineDrawingTool::checkLevelCompleted() {
  const LineSummary s = board.summary();
  setText(Linestext, s.text());
  if (s.solved()) onLevelSolved();
}

bool LineDrawingTool::pointerOnUi() { return engine::EventSystem::pointerOverUI(); }

void LineDrawingTool::updateDrawing() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  // A press on a button or on the open popup belongs to the UI, not to the grid below it,
  // to its end: closing the popup must neither press the end point under its button nor,
  // on lifting, run the completion again (which would reopen the popup and save again).
  if (touch.phase == engine::TouchPhase::Began) uiGesture_ = pointerOnUi();
  if (uiGesture_) {
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) uiGesture_ = false;
    return;
  }
  switch (touch.phase) {
    case engine::TouchPhase::Began:
    case engine::TouchPhase::Moved: {
      const auto hit = PointerQuery::cellUnder(touch.position, {0, -1});
      if (!hit) return;
      if (touch.phase == engine::TouchPhase::Began)
        board.touchBegan(hit->cell);
      else
        board.touchMoved(hit->cell, hit->object->name);
      return;
    }
    case engine::TouchPhase::Ended:
      board.touchEnded();
      checkLevelCompleted();
      setText(checkCompltetdtext, std::to_string(board.checkLineCompleted()));
      return;
    default:
      return;
  }
}

}  // namespace quillon::line
