/** @file LineDrawingTool.hpp What the three drawing tools share: the grid's scene objects and the finger drawing. */
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/Camera.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/World.hpp"
#include "engine/ui/Widgets.hpp"
#include "tools/line/LineBoard.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/PointerQuery.hpp"

namespace quillon::line {

/// Base of `Create`, `Auto` and `CreateLevels`: each holds its own drawing state (the rules
/// model `board`, whose grid text is `GameData`) and mirrors it in the scene: one square per
/// cell, an end-point object per end point, a link object per drawn segment.
///
/// The popup `LevelCompleted` is a panel object that is shown to open it and hidden to close
/// it (what the level scene's popup component does to its own object).
class LineDrawingTool : public engine::Component {
 public:
  /// Share of the screen height the grid may take when the screen is wider than tall.
  static constexpr float kGridShareOfHeight = 0.75f;

  // Labels the scene fills in.
  engine::Ref<engine::Text> Titletext, Dimensiontext, Linestext, startObjecttext, endObjecttext, gameDatatext,
      touchCounttext, Messagetext, checkCompltetdtext;

  std::int32_t Dimension = 0;
  engine::Prefab Square;
  std::int32_t SquareCount = 0;
  engine::Ref<engine::GameObject> LevelCompleted;
  float StartPositionX = 0;
  float StartPositionY = 0;
  engine::Ref<engine::Camera> cam;
  /// End-point templates DotA..DotP and link templates LinkA..LinkP, by colour 0..15.
  std::array<engine::Prefab, LineGrid::kColourCount> Dots;
  std::array<engine::Prefab, LineGrid::kColourCount> Links;

  /// The drawing state and the grid text (`GameData`, `Moves`, the drag).
  LineBoard board;

  void Awake() override;

  [[nodiscard]] const std::string& GameData() const { return board.gameData(); }
  [[nodiscard]] int Moves() const { return board.moves(); }

  /// Diagnostic labels: the grid text with commas, the two cell objects' names.
  void updateData();
  /// Writes the summary and runs the completion action when the grid is solved.
  virtual void checkLevelCompleted();
  /// Number of joined lines.
  [[nodiscard]] int checkLineCompleted() const { return board.checkLineCompleted(); }

  /// Reloads the active scene by its name, discarding the grid.
  void Restart();

  /// World position of a cell of the current grid.
  [[nodiscard]] engine::Vec3 cellPosition(int cell) const;
  /// Whether the completion popup is shown.
  [[nodiscard]] bool popupOpen() const;

 protected:
  /// The tool's own action once the grid is solved.
  virtual void onLevelSolved() {}
  /// True while the pointer went down over the UI: the grid then takes no input.
  static bool pointerOnUi();
  /// The touch handling of the drawing mode (once per frame).
  void updateDrawing();
  /// Removes every object of an earlier grid (squares, end points, links) and the drag.
  void clearGrid();
  /// Starts a grid of D x D: layout fields, the rules model on `grid`, no objects yet.
  void beginGrid(int dimension, std::string grid);
  /// One square at a position, named from the running counter.
  engine::GameObject* placeSquare(engine::Vec3 position);
  /// An object on a cell, named "D" + n, from a template (an end point or an item).
  engine::GameObject* placeCellObject(int cell, const engine::Prefab& prefab, engine::Vec3 position);
  /// The main camera, orthographic, framed so that D cells fill the screen width.
  void setupCamera();
  void openPopup();
  void closePopup();
  static void setText(const engine::Ref<engine::Text>& label, const std::string& text);

 private:
  bool uiGesture_ = false;  ///< the current press began on the UI
  void linkAdded(const Link& link);
  void linkRemoved(const Link& link);
};

/// The one-instance rule of every tool component: the first to wake registers itself, a
/// later copy removes its own object. Returns false for such a copy.
template <class T>
bool claimControl(engine::Ref<T>& control, T& self) {
  if (control && control.get() != &self) {
    self.gameObject().world().Destroy(self.gameObject());
    return false;
  }
  control = &self;
  return true;
}

/// Forgets the registration when the registered instance goes.
template <class T>
void releaseControl(engine::Ref<T>& control, const T& self) {
  if (control.get() == &self) control = {};
}

}  // namespace quillon::line
