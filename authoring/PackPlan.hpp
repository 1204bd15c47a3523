/** @file What each of the five packs asks of its levels: boxes, room sizes, move range, fixed counts. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "authoring/RoomGenerator.hpp"

namespace quillon::authoring {

/// The plan of one pack of 150 levels.
struct PackPlan {
  std::string name;        ///< resource name: Entrance, Easy, Medium, Hard, Extreme
  int firstLevel = 1;      ///< global number of its first level
  int minBoxes = 2, maxBoxes = 3;
  RoomShape shape;
  int minMoves = 10, maxMoves = 104;  ///< the pack's smallest and largest best count
  /// Levels whose best count is fixed in advance (global level number -> moves). The pack's
  /// smallest and largest counts are placed here too, so every other level lies strictly
  /// between them.
  std::map<int, int> fixed;
  std::size_t stateBudget = std::size_t{192} << 20;  ///< bytes per backward search
  int climbSteps = 0;  ///< room changes tried per room (the deepest rooms climb this far)

  /// The moves every fixed slot of this pack asks for, each once.
  [[nodiscard]] std::vector<int> fixedMoves() const;
};

/// The five packs in level order.
[[nodiscard]] const std::vector<PackPlan>& packPlans();
/// The plan of a pack by name, or nullptr.
[[nodiscard]] const PackPlan* findPackPlan(const std::string& name);

}  // namespace quillon::authoring
