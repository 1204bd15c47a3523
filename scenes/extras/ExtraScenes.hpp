/** @file The extras' demo scenes and their entries in the tool catalog. */
#pragma once

#include <string>

#include "engine/Json.hpp"
#include "engine/World.hpp"

namespace quillon::scenes {
struct ToolScriptContext;
}

namespace quillon::extras {

/// Registers the four demo scenes: "SoundController" (the mixer panel), "ParticleSystemSound"
/// (fireworks), "UVMapping" (the cube) and "ST_PuzzleDisplay" (the sliding-tile puzzle).
void registerExtraScenes();
/// Adds the four demos to the catalog `quillon-tool` runs, with their snapshots and tokens.
void registerExtraTools();

void buildMixerScene(engine::World& world);
void buildFireworksScene(engine::World& world);
void buildCubeScene(engine::World& world);
void buildPuzzleScene(engine::World& world);

/// Each demo's state as JSON, as the tool's headless snapshot shows it.
engine::Json mixerSnapshot();
engine::Json fireworksSnapshot();
engine::Json cubeSnapshot();
engine::Json puzzleSnapshot();

/// The sliding-tile demo's own tokens: `shuffle` and `tap:C,R`; false for any other token.
bool puzzleToken(const std::string& token, scenes::ToolScriptContext& ctx);

/// The sliding-tile demo's board size (3 x 3).
constexpr int kPuzzleColumns = 3;
constexpr int kPuzzleRows = 3;

}  // namespace quillon::extras
