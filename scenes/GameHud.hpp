/** @file The in-level display of the scene "Game": labels, popups and buttons on the scene's canvas. */
#pragma once

#include "engine/Transform.hpp"
#include "engine/World.hpp"

namespace quillon {
class LevelControl;
}

namespace quillon::scenes {

/// Creates the display's objects under `canvas` and wires them to `control` (its labels,
/// the solved mark and the controls bound to its operations). The switches `enable3DTog`,
/// `enableMusicTog` and `enableSoundTog` already exist when it runs; it may move them.
void buildLevelHud(engine::World& world, LevelControl& control, engine::Transform& canvas);

}  // namespace quillon::scenes
