/** @file The JSON state snapshot of the level scene that the headless driver prints. */
#pragma once

#include <functional>

#include "engine/Json.hpp"
#include "engine/World.hpp"

namespace quillon::app {

/**
 * The level scene's state as one JSON object: the level and its counters, the figure and the
 * boxes as the scene shows them (cells worked out from the objects' positions, so the snapshot
 * also shows whether the scene followed the rules), the progress entries of this level and the
 * next, the camera and the light, the open popups and the log.
 *
 * Other parts of the game add keys of their own with AddSection; sections run in the order
 * they were added, after the keys above and before "log", which always comes last.
 */
class Snapshot {
 public:
  using Section = std::function<void(engine::Json&, engine::World&)>;

  [[nodiscard]] static engine::Json Take(engine::World& world);
  static void AddSection(Section section);
};

}  // namespace quillon::app
