/** @file ButtonGrid.hpp The line editors' palettes: buttons in rows from the top-left corner, in the order made. */
#pragma once

#include <functional>
#include <string>

#include "engine/Math.hpp"
#include "scenes/line/LineSceneKit.hpp"

namespace quillon::scenes::line {

/**
 * Lays buttons out in rows of `columns`, left to right and top down from the canvas's top-left
 * corner; the first button's centre is at `first`, and each next one a `pitch` further.
 */
class ButtonGrid {
 public:
  ButtonGrid(LineStage& stage, engine::Vec2 first, engine::Vec2 pitch, engine::Vec2 size, int columns)
      : stage_(stage), first_(first), pitch_(pitch), size_(size), columns_(columns < 1 ? 1 : columns) {}

  /// The next button of the grid, named like the operation it runs (`click:NAME`).
  engine::Button& add(const std::string& name, const std::string& caption, std::function<void()> onClick);
  /// The next button starts a row of its own (nothing changes at the start of a row).
  void endRow();

 private:
  LineStage& stage_;
  engine::Vec2 first_, pitch_, size_;
  int columns_;
  int slot_ = 0;
};

/// A button's operation on the tool `ref` names, which does nothing once the tool has gone.
template <class Tool, class Fn>
std::function<void()> onTool(engine::Ref<Tool> ref, Fn fn) {
  return [ref, fn] {
    if (Tool* t = ref.get()) fn(*t);
  };
}

}  // namespace quillon::scenes::line
