/** @file The in-level display of the scene "Game": labels, popups and buttons on the scene's canvas. */
#pragma once

#include "engine/Json.hpp"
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

/// Adds what the display shows to a snapshot of the level scene: `labels` (the texts of the
/// counters, the popups' variable texts and captions, the diamond counter), `starsImage` (the
/// picture on "StarsImage"), `diamondPlusOne` (the bonus sign is on screen), `addButton` (the
/// watch-a-video button is on screen), `autoSolvingImage` (the auto-solve control's picture),
/// `bestMove` (the level's built-in best count), `price` (the auto-solve price) and
/// `nextLevelStars2` (the next level's stars entry, null after level 750). Keys whose object
/// the scene lacks are null.
void addHudSnapshot(engine::Json& out, engine::World& world);

}  // namespace quillon::scenes
