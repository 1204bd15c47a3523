/** @file ModifyLevelsScene.cpp The scene of the transformer `ModifyLevels`. */
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/ModifyLevels.hpp"

namespace quillon::scenes::line {

void buildModifyLevelsScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("ModifyLevels").AddComponent<quillon::line::ModifyLevels>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Line-level transformer");
}

}  // namespace quillon::scenes::line
