/** @file A paged level chooser: thirty numbered buttons, paging arrows, and a direct load of the scene "Game3D". */
#pragma once

#include <cstdint>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"

namespace quillon {

/**
 * An alternative chooser that no screen of the normal flow uses: the scene names thirty
 * labels "Text0" to "Text29" and two arrows. Nothing here turns the page; a scene that wants
 * pages sets `currentPage` and `currentStartLevel` itself.
 */
class SelectLevel : public engine::Component {
 public:
  std::int32_t currentStartLevel = 1;
  std::int32_t currentPage = 1;
  std::int32_t totalPages = 0;  ///< 4 once the component starts
  engine::Ref<engine::GameObject> LevelLeft, LevelRight;

  void Start() override { totalPages = 4; }
  /// Numbers the thirty labels from `currentStartLevel` and shows the arrows the page allows.
  void showLevels();
  /// A button bound with `levelnumber` 0 to 29: chooses that level and loads "Game3D" at once.
  void StartLevel(std::int32_t levelnumber);
};

}  // namespace quillon
