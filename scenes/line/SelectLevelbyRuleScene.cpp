/** @file SelectLevelbyRuleScene.cpp The scene and catalog entry of the level-block writer `SelectLevelbyRule`. */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/SelectLevelbyRule.hpp"

namespace quillon::scenes::line {

// Builds a scene with one level-block writer under a heading, and describes the tool that drives
// it by script tokens. The tool's callbacks keep no pointer to the writer: they look it up in the
// scene when they run, so a snapshot adds nothing and a save token is refused when the writer is
// absent.
void buildSelectLevelbyRuleScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("SelectLevelbyRule").AddComponent<quillon::line::SelectLevelbyRule>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Level-block writer");
}

ToolEntry selectLevelbyRuleTool() {
  ToolEntry tool = batchSpec("SelectLevelbyRule", "appends numbered level blocks to Levels_6x6_Entrance.txt");
  tool.snapshot = [](engine::Json& j) {
    if (auto* t = findInScene<quillon::line::SelectLevelbyRule>()) {
      j["LevelCount"] = t->LevelCount;
      j["files"] = fileList(t->filesWritten);
    }
  };
  tool.token = [](const std::string& token, ToolScriptContext&) {
    // save:SUBTITLE|LEVEL|HINT|SOLUTION appends one block.
    if (!startsWith(token, "save:")) return false;
    auto* t = findInScene<quillon::line::SelectLevelbyRule>();
    const auto f = fields(token.substr(5));
    // Three or five fields refuse the token before anything is saved.
    if (!t || f.size() != 4) return false;
    t->SaveLevelData(f[0], f[1], f[2], f[3]);
    return true;
  };
  return tool;
}

}  // namespace quillon::scenes::line
