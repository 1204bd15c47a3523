/** @file AutoCreatePipeLineLevelsScene.cpp Scene and catalog entry of the pipe-line generator. */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/AutoCreatePipeLineLevels.hpp"

namespace quillon::scenes::line {

// The scene holds just the generator component and a title. The catalog entry keeps no pointer to
// that component: its callbacks look it up in the scene at each call, and so cope with its
// absence.
void buildAutoCreatePipeLineLevelsScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("AutoCreatePipeLineLevels").AddComponent<quillon::line::AutoCreatePipeLineLevels>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Pipe-line generator (6x6)");
}

ToolEntry autoCreatePipeLineLevelsTool() {
  ToolEntry tool = batchSpec("AutoCreatePipeLineLevels", "writes RawLevels_6x6_S0.txt to RawLevels_6x6_S35.txt");
  tool.frames = 400;
  tool.done = [] {
    auto* t = findInScene<quillon::line::AutoCreatePipeLineLevels>();
    // A missing generator counts as done, so a run does not wait for something that can no longer
    // finish.
    return !t || t->finished();
  };
  tool.snapshot = [](engine::Json& j) {
    // Without the component these keys are left out, not written as zeros.
    if (auto* t = findInScene<quillon::line::AutoCreatePipeLineLevels>()) {
      j["LevelCount"] = t->LevelCount;
      j["finished"] = t->finished();
      j["files"] = fileList(t->filesWritten);
    }
  };
  return tool;
}

}  // namespace quillon::scenes::line
