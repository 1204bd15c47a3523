/** @file AutoGenerateLevelScene.cpp The scene of the checker and 4 x 4 generator `AutoGenerateLevel`. */
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/AutoGenerateLevel.hpp"

namespace quillon::scenes::line {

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

}  // namespace quillon::scenes::line
