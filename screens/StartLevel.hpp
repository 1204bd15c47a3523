/** @file A level item's button: knows its slot from the object's name and starts that level through the start control. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.hpp"

namespace quillon {

/**
 * On each level item "Level (n)" of the menu's level screen; its button calls `startLevel`.
 * `level` is the slot n (1 to 150) read from the object's name when the component starts.
 */
class StartLevel : public engine::Component {
 public:
  std::int32_t level = 0;

  void Start() override;
  /// The item's button: asks the registered start control to start this slot.
  void startLevel();

  /// The number inside "Level (" and the last ")" of `name`, or nothing when it is not one.
  [[nodiscard]] static std::optional<std::int32_t> slotOf(const std::string& name);
};

}  // namespace quillon
