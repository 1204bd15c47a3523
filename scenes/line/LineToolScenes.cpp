/** @file LineToolScenes.cpp The table of the line-puzzle tools: each tool's scene builder and catalog entry. */
#include "scenes/line/LineToolScenes.hpp"

#include <array>

#include "scenes/ToolCatalog.hpp"

namespace quillon::scenes::line {

namespace {

/// One line tool: its scene's name and builder, and its catalog entry (made beside the builder).
struct LineTool {
  const char* scene;
  void (*build)(engine::World&);
  ToolEntry (*entry)();
};

constexpr std::array<LineTool, 8> kLineTools{{
    {"Create", buildCreateScene, createTool},
    {"Auto", buildAutoScene, autoTool},
    {"CreateLevels", buildCreateLevelsScene, createLevelsTool},
    {"AutoGenerateLevel", buildAutoGenerateLevelScene, autoGenerateLevelTool},
    {"AutoCreatePipeLineLevels", buildAutoCreatePipeLineLevelsScene, autoCreatePipeLineLevelsTool},
    {"ModifyLevels", buildModifyLevelsScene, modifyLevelsTool},
    {"GenBestMoveData_Run", buildGenBestMoveDataScene, genBestMoveDataTool},
    {"SelectLevelbyRule", buildSelectLevelbyRuleScene, selectLevelbyRuleTool},
}};

}  // namespace

void registerLineToolScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const LineTool& t : kLineTools) engine::World::RegisterScene(t.scene, t.build);
}

void registerLineTools() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const LineTool& t : kLineTools) ToolCatalog::Add(t.entry());
}

}  // namespace quillon::scenes::line
