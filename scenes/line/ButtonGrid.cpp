/** @file ButtonGrid.cpp The line editors' palette layout. */
#include "scenes/line/ButtonGrid.hpp"

#include <utility>

namespace quillon::scenes::line {

// A running slot number places each button: its remainder by the column count gives the column,
// its quotient the row.
engine::Button& ButtonGrid::add(const std::string& name, const std::string& caption, std::function<void()> onClick) {
  const float x = first_.x + static_cast<float>(slot_ % columns_) * pitch_.x;
  const float y = first_.y - static_cast<float>(slot_ / columns_) * pitch_.y;
  ++slot_;
  return button(stage_, name, {0, 1}, {x, y}, size_, caption, std::move(onClick));
}

// Rounds up to a multiple of columns_: with 4, 11 becomes 12 and 12 stays.
void ButtonGrid::endRow() { slot_ = (slot_ + columns_ - 1) / columns_ * columns_; }

}  // namespace quillon::scenes::line
