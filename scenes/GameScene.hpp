/** @file The level scene "Game": its builder, the board piece templates and its registration. */
#pragma once

#include "engine/World.hpp"

namespace quillon::scenes {

/// Templates of the board pieces. Walls and boxes are solid 2-unit blocks; a box is also a
/// moving body, so the target volumes report it. A target's trigger volume is small (less than
/// a quarter of a cell), so a box counts as standing on it only once it is more than halfway in.
[[nodiscard]] engine::Prefab wallPrefab();
[[nodiscard]] engine::Prefab boxPrefab();
[[nodiscard]] engine::Prefab targetPrefab();
/** A lighter floor tile on one cell of the room inside the walls. */
[[nodiscard]] engine::Prefab roomTilePrefab();

/// Builds the level scene: the level controller with the piece templates, the figure
/// "Player", "Main Camera", "Directional light", the floor, and the canvas with the view,
/// music and sound switches and the in-level display (buildLevelHud).
void buildGameScene(engine::World& world);

/// Registers buildGameScene under the name "Game".
void registerGameScene();

}  // namespace quillon::scenes
