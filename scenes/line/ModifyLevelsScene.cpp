/** @file ModifyLevelsScene.cpp The scene and catalog entry of the transformer `ModifyLevels`. */
#include <map>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/ModifyLevels.hpp"

namespace quillon::scenes::line {

// Sets up a stage with the transformer component and lets scripts call its operations by name. A
// `transform:` token is split into operation and grid, looked up in a table of small adapters that
// turn each result into text, and run on the component found in the scene. Results gather in one
// shared list, which the snapshot reports beside the written files.
void buildModifyLevelsScene(engine::World& world) {
  LineStage stage = makeStage(world);
  world.Create("ModifyLevels").AddComponent<quillon::line::ModifyLevels>();
  label(stage, "Titletext", {0.5f, 1}, {0, -60}, {1200, 80}, 52, "Line-level transformer");
}

namespace {

/// Results of transformations asked for by script, in order (for the snapshot).
std::vector<std::string>& transformResults() {
  // The list is created on first use and lives as long as the process, so results add up over all
  // tokens, and the snapshot can read it before the first one.
  static std::vector<std::string> results;
  return results;
}

using Transform = std::string (*)(quillon::line::ModifyLevels&, const std::string&);

/// The transformer's operations that `transform:` reaches, by name.
const std::map<std::string, Transform> kTransforms{
    {"FlipV", [](quillon::line::ModifyLevels& t, const std::string& g) { return t.FlipV(g); }},
    {"FlipH", [](quillon::line::ModifyLevels& t, const std::string& g) { return t.FlipH(g); }},
    {"RotateLeft", [](quillon::line::ModifyLevels& t, const std::string& g) { return t.RotateLeft(g); }},
    {"RotateRight", [](quillon::line::ModifyLevels& t, const std::string& g) { return t.RotateRight(g); }},
    {"splitByLine", [](quillon::line::ModifyLevels& t, const std::string& g) { return t.splitByLine(g); }},
    {"reserveString", [](quillon::line::ModifyLevels& t, const std::string& g) { return t.reserveString(g); }},
    {"CheckColorNumbers",
     [](quillon::line::ModifyLevels& t, const std::string& g) { return std::to_string(t.CheckColorNumbers(g)); }},
    {"CheckIsGoodLevel", [](quillon::line::ModifyLevels& t,
                            const std::string& g) { return std::string(t.CheckIsGoodLevel(g) ? "true" : "false"); }},
};

}  // namespace

ToolEntry modifyLevelsTool() {
  namespace L = quillon::line;
  ToolEntry tool =
      batchSpec("ModifyLevels", "colour counts of PellidoLevels9x9 to PellidoLevelLineData.txt; transforms");
  tool.snapshot = [](engine::Json& j) {
    if (auto* t = findInScene<L::ModifyLevels>()) j["files"] = fileList(t->filesWritten);
    // Written even when the component is not found, unlike `files`.
    engine::Json results = engine::Json::array();
    for (const auto& r : transformResults()) results.push(r);
    j["results"] = std::move(results);
  };
  tool.token = [](const std::string& token, ToolScriptContext&) {
    // transform:OPERATION:GRID runs one of the transformer's operations on a grid text.
    if (!startsWith(token, "transform:")) return false;
    auto* t = findInScene<L::ModifyLevels>();
    // `transform:` is 10 characters long. In `transform:FlipV:AB` the second colon is at 15, so
    // the operation is the 5 characters from 10 and the grid starts at 16. Later colons stay in
    // the grid.
    const auto second = token.find(':', 10);
    if (!t || second == std::string::npos) return false;
    const std::string op = token.substr(10, second - 10);
    const std::string grid = token.substr(second + 1);
    std::string result;
    // The size is tested before the operation is looked up, so no operation receives a grid above
    // the limit. The token still counts as handled and leaves `refused` in the results.
    if (grid.size() > L::LineGrid::kMaxCells) {
      engine::Log::Error("transform:" + op + ": a grid of " + std::to_string(grid.size()) +
                         " cells is larger than a line grid may be (" + std::to_string(L::LineGrid::kMaxCells) +
                         "); not transformed.");
      result = "refused";
    } else if (const auto it = kTransforms.find(op); it != kTransforms.end()) {
      result = it->second(*t, grid);
    } else {
      // An unknown operation rejects the token and records nothing.
      return false;
    }
    transformResults().push_back(op + ":" + result);
    return true;
  };
  return tool;
}

}  // namespace quillon::scenes::line
