/** @file AutoCreatePipeLineLevelsScene.cpp The scene of the pipe-line generator `AutoCreatePipeLineLevels`. */
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/AutoCreatePipeLineLevels.hpp"

namespace quillon::scenes::line {

void buildAutoCreatePipeLineLevelsScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("AutoCreatePipeLineLevels").AddComponent<quillon::line::AutoCreatePipeLineLevels>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Pipe-line generator (6x6)");
}

}  // namespace quillon::scenes::line
