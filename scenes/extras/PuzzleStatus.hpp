/** @file The sliding-tile demo's caption: shuffling, playing or complete. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Widgets.hpp"
#include "extras/ST_PuzzleDisplay.hpp"

namespace quillon::extras {

class PuzzleStatus : public engine::Component {
 public:
  engine::Ref<ST_PuzzleDisplay> board;
  engine::Ref<engine::Text> caption;

  void LateUpdate() override;
};

}  // namespace quillon::extras
