/** @file AutoGenerateLevelScene.cpp The scene and catalog entry of the checker and 4 x 4 generator `AutoGenerateLevel`.
 */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/AutoGenerateLevel.hpp"

namespace quillon::scenes::line {

// One component does the work, and the scene adds a title and a button that starts its generator.
// The catalog entry watches the same component, found anew at each call, to decide when a run is
// over and to report its progress and files.
void buildAutoGenerateLevelScene(engine::World& world) {
  LineStage stage = makeStage(world);
  auto& tool = world.Create("AutoGenerateLevel").AddComponent<quillon::line::AutoGenerateLevel>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Line-level checker and 4x4 generator");
  engine::Ref<quillon::line::AutoGenerateLevel> ref = &tool;
  // Nothing in the tool starts the generator; this button does.
  button(stage, "GenLevels", {0.5f, 0.5f}, {0, 0}, {420, 90}, "Generate 4x4 levels", [ref] {
    if (auto* t = ref.get()) t->StartGenLevels();
  });
}

ToolEntry autoGenerateLevelTool() {
  ToolEntry tool = batchSpec("AutoGenerateLevel", "checks LinkLevels7x7; GenLevels writes LinkLevels5x5New.txt");
  tool.frames = 1000000;
  tool.done = [] {
    auto* t = findInScene<quillon::line::AutoGenerateLevel>();
    // Asks whether generation is under way, not whether it has completed, so a run that never
    // presses GenLevels can end too. The snapshot reports generatorFinished separately to tell the
    // cases apart.
    return !t || !t->generating();
  };
  tool.snapshot = [](engine::Json& j) {
    if (auto* t = findInScene<quillon::line::AutoGenerateLevel>()) {
      j["levelnumber"] = t->levelnumber();
      j["generatorFinished"] = t->generatorFinished();
      j["Dimension"] = t->check.Dimension;
      j["files"] = fileList(t->filesWritten);
    }
  };
  return tool;
}

}  // namespace quillon::scenes::line
