/** @file LineToolScenes.hpp The line-puzzle tools' scenes and their entries in the tool catalog. */
#pragma once

#include "engine/World.hpp"

namespace quillon::scenes {
struct ToolEntry;
}

namespace quillon::scenes::line {

/// Registers the eight scenes ("Create", "Auto", "CreateLevels", "AutoGenerateLevel",
/// "AutoCreatePipeLineLevels", "ModifyLevels", "GenBestMoveData_Run", "SelectLevelbyRule").
void registerLineToolScenes();
/// Adds the eight tools to the catalog `quillon-tool` runs (scenes, snapshots, script tokens).
void registerLineTools();

// One builder per tool scene.
void buildCreateScene(engine::World& world);
void buildAutoScene(engine::World& world);
void buildCreateLevelsScene(engine::World& world);
void buildAutoGenerateLevelScene(engine::World& world);
void buildAutoCreatePipeLineLevelsScene(engine::World& world);
void buildModifyLevelsScene(engine::World& world);
void buildGenBestMoveDataScene(engine::World& world);
void buildSelectLevelbyRuleScene(engine::World& world);

// One catalog entry per tool, beside its scene builder: snapshot keys and script tokens.
ToolEntry createTool();
ToolEntry autoTool();
ToolEntry createLevelsTool();
ToolEntry autoGenerateLevelTool();
ToolEntry autoCreatePipeLineLevelsTool();
ToolEntry modifyLevelsTool();
ToolEntry genBestMoveDataTool();
ToolEntry selectLevelbyRuleTool();

/// Puts a level number into the settings object (the pack player's level).
void setLinePackLevel(int level);

}  // namespace quillon::scenes::line
