/** @file LineToolScenes.cpp The line-puzzle tools' scenes and their entries in the tool catalog. */
#include "scenes/line/LineToolScenes.hpp"

#include <sstream>

#include "engine/Log.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "tools/line/Auto.hpp"
#include "tools/line/AutoCreatePipeLineLevels.hpp"
#include "tools/line/AutoGenerateLevel.hpp"
#include "tools/line/Create.hpp"
#include "tools/line/CreateLevels.hpp"
#include "tools/line/GenBestMoveData_Run.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/ModifyLevels.hpp"
#include "tools/line/SelectLevelbyRule.hpp"

namespace quillon::scenes::line {

namespace L = quillon::line;

namespace {

template <class T>
T* find() {
  return engine::World::hasCurrent() ? engine::World::current().FindComponent<T>() : nullptr;
}

/// Splits "a|b|c" into its fields.
std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '|');) out.push_back(part);
  if (!text.empty() && text.back() == '|') out.emplace_back();
  return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

/// Results of transformations asked for by script, in order (for the snapshot).
std::vector<std::string>& transformResults() {
  static std::vector<std::string> results;
  return results;
}

void editorSnapshot(const L::LineEditorTool& tool, engine::Json& j) {
  j["labels"] = toolLabels();
  drawingSnapshot(tool, j);
  j["isSetupMode"] = tool.isSetupMode;
  j["CreateValue"] = std::string(1, tool.CreateValue);
  j["files"] = fileList(tool.filesWritten);
}

ToolSpec drawingSpec(const std::string& name, const std::string& summary) {
  ToolSpec tool;
  tool.name = name;
  tool.summary = summary;
  tool.registerScenes = registerLineToolScenes;
  tool.scene = name;
  tool.interactive = true;
  return tool;
}

ToolSpec batchSpec(const std::string& name, const std::string& summary) {
  ToolSpec tool;
  tool.name = name;
  tool.summary = summary;
  tool.registerScenes = registerLineToolScenes;
  tool.scene = name;
  return tool;
}

}  // namespace

void registerLineToolScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::World::RegisterScene("Create", buildCreateScene);
  engine::World::RegisterScene("Auto", buildAutoScene);
  engine::World::RegisterScene("CreateLevels", buildCreateLevelsScene);
  engine::World::RegisterScene("AutoGenerateLevel", buildAutoGenerateLevelScene);
  engine::World::RegisterScene("AutoCreatePipeLineLevels", buildAutoCreatePipeLineLevelsScene);
  engine::World::RegisterScene("ModifyLevels", buildModifyLevelsScene);
  engine::World::RegisterScene("GenBestMoveData_Run", buildGenBestMoveDataScene);
  engine::World::RegisterScene("SelectLevelbyRule", buildSelectLevelbyRuleScene);
}

void registerLineTools() {
  static bool done = false;
  if (done) return;
  done = true;

  ToolSpec create = drawingSpec("Create", "line-puzzle level editor: items, lines, saves to Varnex.data");
  create.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::Create>()) {
      editorSnapshot(*t, j);
      if (t->CompletedSign && t->CompletedSign->activeSelf()) j["popups"].push("CompletedSign");
      j["LevelText"] = t->LevelText ? t->LevelText->text : std::string();
    }
  };
  create.token = [](const std::string& token, ToolScriptContext& ctx) {
    auto* t = find<L::Create>();
    return t && cellToken(*t, token, ctx);
  };
  ToolCatalog::Add(std::move(create));

  ToolSpec autoTool = drawingSpec("Auto", "line-puzzle editor variant: end points, solutions to LineLevelData.data");
  autoTool.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::Auto>()) editorSnapshot(*t, j);
  };
  autoTool.token = [](const std::string& token, ToolScriptContext& ctx) {
    auto* t = find<L::Auto>();
    return t && cellToken(*t, token, ctx);
  };
  ToolCatalog::Add(std::move(autoTool));

  ToolSpec player = drawingSpec("CreateLevels", "line-level pack player: plays LinkLevels level by level");
  player.snapshot = [](engine::Json& j) {
    j["labels"] = toolLabels();
    if (auto* t = find<L::CreateLevels>()) drawingSnapshot(*t, j);
    j["files"] = engine::Json::array();
  };
  player.token = [](const std::string& token, ToolScriptContext& ctx) {
    if (startsWith(token, "level:")) {
      int n = 0;
      try {
        n = std::stoi(token.substr(6));
      } catch (...) {
        return false;
      }
      setLinePackLevel(n);
      if (auto* t = find<L::CreateLevels>()) t->Restart();
      ctx.settle();
      return true;
    }
    auto* t = find<L::CreateLevels>();
    return t && cellToken(*t, token, ctx);
  };
  ToolCatalog::Add(std::move(player));

  ToolSpec gen = batchSpec("AutoGenerateLevel", "checks LinkLevels7x7; GenLevels writes LinkLevels5x5New.txt");
  gen.frames = 1000000;
  gen.done = [] {
    auto* t = find<L::AutoGenerateLevel>();
    return !t || !t->generating();
  };
  gen.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::AutoGenerateLevel>()) {
      j["levelnumber"] = t->levelnumber();
      j["generatorFinished"] = t->generatorFinished();
      j["Dimension"] = t->check.Dimension;
      j["files"] = fileList(t->filesWritten);
    }
  };
  ToolCatalog::Add(std::move(gen));

  ToolSpec pipe = batchSpec("AutoCreatePipeLineLevels", "writes RawLevels_6x6_S0.txt to RawLevels_6x6_S35.txt");
  pipe.frames = 400;
  pipe.done = [] {
    auto* t = find<L::AutoCreatePipeLineLevels>();
    return !t || t->finished();
  };
  pipe.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::AutoCreatePipeLineLevels>()) {
      j["LevelCount"] = t->LevelCount;
      j["finished"] = t->finished();
      j["files"] = fileList(t->filesWritten);
    }
  };
  ToolCatalog::Add(std::move(pipe));

  ToolSpec modify =
      batchSpec("ModifyLevels", "colour counts of PellidoLevels9x9 to PellidoLevelLineData.txt; transforms");
  modify.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::ModifyLevels>()) j["files"] = fileList(t->filesWritten);
    engine::Json results = engine::Json::array();
    for (const auto& r : transformResults()) results.push(r);
    j["results"] = std::move(results);
  };
  modify.token = [](const std::string& token, ToolScriptContext&) {
    // transform:OPERATION:GRID runs one of the transformer's operations on a grid text.
    if (!startsWith(token, "transform:")) return false;
    auto* t = find<L::ModifyLevels>();
    const auto second = token.find(':', 10);
    if (!t || second == std::string::npos) return false;
    const std::string op = token.substr(10, second - 10);
    const std::string grid = token.substr(second + 1);
    std::string result;
    if (grid.size() > L::LineGrid::kMaxCells) {
      engine::Log::Error("transform:" + op + ": a grid of " + std::to_string(grid.size()) +
                         " cells is larger than a line grid may be (" + std::to_string(L::LineGrid::kMaxCells) +
                         "); not transformed.");
      result = "refused";
    } else if (op == "FlipV")
      result = t->FlipV(grid);
    else if (op == "FlipH")
      result = t->FlipH(grid);
    else if (op == "RotateLeft")
      result = t->RotateLeft(grid);
    else if (op == "RotateRight")
      result = t->RotateRight(grid);
    else if (op == "splitByLine")
      result = t->splitByLine(grid);
    else if (op == "reserveString")
      result = t->reserveString(grid);
    else if (op == "CheckColorNumbers")
      result = std::to_string(t->CheckColorNumbers(grid));
    else if (op == "CheckIsGoodLevel")
      result = t->CheckIsGoodLevel(grid) ? "true" : "false";
    else
      return false;
    transformResults().push_back(op + ":" + result);
    return true;
  };
  ToolCatalog::Add(std::move(modify));

  ToolSpec packs = batchSpec("GenBestMoveData_Run", "checks the level data of the eighteen Levels_NxN packs");
  packs.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::GenBestMoveData>()) j["files"] = fileList(t->filesWritten);
  };
  packs.token = [](const std::string& token, ToolScriptContext&) {
    // record:NAME|LENGTH|DATA appends one best-move record.
    if (!startsWith(token, "record:")) return false;
    auto* t = find<L::GenBestMoveData>();
    const auto f = fields(token.substr(7));
    if (!t || f.size() != 3) return false;
    int length = 0;
    try {
      length = std::stoi(f[1]);
    } catch (...) {
      return false;
    }
    t->WriteFile(f[2], length, f[0]);
    return true;
  };
  ToolCatalog::Add(std::move(packs));

  ToolSpec select = batchSpec("SelectLevelbyRule", "appends numbered level blocks to Levels_6x6_Entrance.txt");
  select.snapshot = [](engine::Json& j) {
    if (auto* t = find<L::SelectLevelbyRule>()) {
      j["LevelCount"] = t->LevelCount;
      j["files"] = fileList(t->filesWritten);
    }
  };
  select.token = [](const std::string& token, ToolScriptContext&) {
    // save:SUBTITLE|LEVEL|HINT|SOLUTION appends one block.
    if (!startsWith(token, "save:")) return false;
    auto* t = find<L::SelectLevelbyRule>();
    const auto f = fields(token.substr(5));
    if (!t || f.size() != 4) return false;
    t->SaveLevelData(f[0], f[1], f[2], f[3]);
    return true;
  };
  ToolCatalog::Add(std::move(select));
}

}  // namespace quillon::scenes::line
