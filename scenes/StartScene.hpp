/** @file The menu scene "Start": its builder, its registration, and what the level scene reads while it loads behind
 * the menu. */
#pragma once

#include <filesystem>
#include <vector>

#include "engine/World.hpp"

namespace quillon::scenes {

/// Builds the menu scene: the settings object, the ad placements and the consent step (the
/// three survive later loads), the start control with its three panels, the 150 level items
/// "Level (1)" to "Level (150)" in a scroll list, the loading bar, the click sound, and the
/// dancing figure "Player" with its camera, light and a few boxes.
///
/// Button object names (for the driver's `click:NAME`): "StartButton", "SoundToggle",
/// "PackButton1" to "PackButton5", "BackToStart", "BackToPacks", "Level (n)".
void buildStartScene(engine::World& world);

/// Registers buildStartScene as "Start" and the level scene as "Game", with the files the
/// level scene reads while it loads in the background.
void registerStartScene();

/// Registers the scenes and loads the menu: the game as a player starts it.
void enterMenu(engine::World& world);

/// The level scene on level `level` of the packs, as the menu would leave it (a settings
/// object holding the chosen level); leaving it goes to the menu.
void enterLevel(engine::World& world, int level);

/// The game as a player starts it in the window or the browser page: back in the level left in
/// play with its moves (LevelInPlay, kept from now on), else the menu. A record that does not
/// fit the packs' level it names is logged and left.
void enterGame(engine::World& world);

/// The files read ahead while "Game" loads: the chosen level's pack, the level scene's
/// pictures in the current language, and its sounds (those that exist).
[[nodiscard]] std::vector<std::filesystem::path> gameScenePreload();

}  // namespace quillon::scenes
