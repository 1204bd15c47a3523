/** @file GenBestMoveDataScene.cpp The scene and catalog entry of the pack-data check `GenBestMoveData`. */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/GenBestMoveData_Run.hpp"

namespace quillon::scenes::line {

// Puts the pack-data component and a title on a fresh stage, and describes the batch tool that
// runs it. A script's `record:` token finds that component in the scene and writes through it, and
// the snapshot lists the files it has written.
void buildGenBestMoveDataScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("GenBestMoveData_Run").AddComponent<quillon::line::GenBestMoveData>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Block-pack data check");
}

ToolEntry genBestMoveDataTool() {
  ToolEntry tool = batchSpec("GenBestMoveData_Run", "checks the level data of the eighteen Levels_NxN packs");
  tool.snapshot = [](engine::Json& j) {
    if (auto* t = findInScene<quillon::line::GenBestMoveData>()) j["files"] = fileList(t->filesWritten);
  };
  tool.token = [](const std::string& token, ToolScriptContext&) {
    // record:NAME|LENGTH|DATA appends one best-move record.
    if (!startsWith(token, "record:")) return false;
    auto* t = findInScene<quillon::line::GenBestMoveData>();
    // The prefix is 7 characters long, so `record:A|5|xy` splits into A, 5 and xy and ends in
    // `WriteFile("xy", 5, "A")`: data first, name last.
    const auto f = fields(token.substr(7));
    if (!t || f.size() != 3) return false;
    int length = 0;
    try {
      length = std::stoi(f[1]);
    } catch (...) {
      // `stoi` throws when the field starts with no number or exceeds an int; the token is then
      // refused before anything is written.
      return false;
    }
    t->WriteFile(f[2], length, f[0]);
    return true;
  };
  return tool;
}

}  // namespace quillon::scenes::line
