/** @file SelectLevelbyRuleScene.cpp The scene of the level-block writer `SelectLevelbyRule`. */
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/SelectLevelbyRule.hpp"

namespace quillon::scenes::line {

void buildSelectLevelbyRuleScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("SelectLevelbyRule").AddComponent<quillon::line::SelectLevelbyRule>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Level-block writer");
}

}  // namespace quillon::scenes::line
