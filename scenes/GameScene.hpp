/** @file The level scene "Game": its builder and its registration. */
#pragma once

#include "engine/World.hpp"

namespace quillon::scenes {

/// Builds the level scene: the level controller with the piece templates, the figure
/// "Player", "Main Camera", "Directional light", the floor, and the canvas with the view,
/// music and sound switches and the in-level display (buildLevelHud).
void buildGameScene(engine::World& world);

/// Registers buildGameScene under the name "Game".
void registerGameScene();

}  // namespace quillon::scenes
