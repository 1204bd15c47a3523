/** @file GenBestMoveDataScene.cpp The scene of the pack-data check `GenBestMoveData`. */
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/GenBestMoveData_Run.hpp"

namespace quillon::scenes::line {

void buildGenBestMoveDataScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("GenBestMoveData_Run").AddComponent<quillon::line::GenBestMoveData>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Block-pack data check");
}

}  // namespace quillon::scenes::line
