/** @file The menu's and the ad placements' share of the driver's JSON snapshot. */
#pragma once

#include "engine/Json.hpp"
#include "engine/World.hpp"

namespace quillon::scenes {

/// Adds "scene", "screen", "packCounters", "levelHeader", "levelItems", "loadProgress",
/// "SelectedPack", "SelectedLevel", "banner" and "ads" to `j` (see docs/menus-and-ads.md).
/// Keys whose object is absent (no menu, no settings, no ad placements) are null.
void addMenuSnapshot(engine::Json& j, engine::World& world);

}  // namespace quillon::scenes
