/** @file CreateLevelsScene.cpp The scene and catalog entry of the pack player `CreateLevels` (level buttons,
 * `level:N`). */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/ButtonGrid.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "settings/Settings.hpp"
#include "tools/line/CreateLevels.hpp"

namespace quillon::scenes::line {

using quillon::line::CreateLevels;

namespace {

/// The level the settings object holds; "none chosen yet" (0) plays level 1, and the player
/// itself refuses any other number outside the pack.
int selectedLevel() {
  const Settings* s = Settings::control.get();
  const int n = s ? s->SelectedLevel : 0;
  return n == 0 ? 1 : n;
}

}  // namespace

void setLinePackLevel(int level) {
  if (Settings* s = Settings::control.get()) s->SelectedLevel = level;
}

void buildCreateLevelsScene(engine::World& world) {
  // The settings object carries the level number across the reloads; a later copy of it
  // removes itself when it wakes.
  world.Create("Settings").AddComponent<Settings>();
  LineStage stage = makeStage(world);
  engine::GameObject& holder = world.Create("CreateLevels");
  auto& tool = holder.AddComponent<CreateLevels>();
  fillDrawingTool(stage, tool);
  tool.readSelectedLevel = selectedLevel;
  tool.writeSelectedLevel = setLinePackLevel;

  engine::Ref<CreateLevels> ref = &tool;
  button(stage, "PreviousLevel", {0, 1}, {120, -120}, {200, 70}, "Previous",
         onTool(ref, [](CreateLevels& t) { t.PreviousLevel(); }));
  button(stage, "NextLevel", {0, 1}, {340, -120}, {200, 70}, "Next",
         onTool(ref, [](CreateLevels& t) { t.NextLevel(); }));
  button(stage, "Restart", {0, 1}, {120, -210}, {200, 70}, "Restart",
         onTool(ref, [](CreateLevels& t) { t.Restart(); }));
  button(stage, "updateData", {0, 1}, {340, -210}, {200, 70}, "Data",
         onTool(ref, [](CreateLevels& t) { t.updateData(); }));
}

ToolEntry createLevelsTool() {
  ToolEntry tool = drawingSpec("CreateLevels", "line-level pack player: plays LinkLevels level by level");
  tool.snapshot = [](engine::Json& j) {
    j["labels"] = toolLabels();
    if (auto* t = findInScene<CreateLevels>()) drawingSnapshot(*t, j);
    j["files"] = engine::Json::array();
  };
  tool.token = [](const std::string& token, ToolScriptContext& ctx) {
    // level:N plays level N of the pack from its start.
    if (startsWith(token, "level:")) {
      int n = 0;
      try {
        n = std::stoi(token.substr(6));
      } catch (...) {
        return false;
      }
      setLinePackLevel(n);
      if (auto* t = findInScene<CreateLevels>()) t->Restart();
      ctx.settle();
      return true;
    }
    auto* t = findInScene<CreateLevels>();
    return t && cellToken(*t, token, ctx);
  };
  return tool;
}

}  // namespace quillon::scenes::line
