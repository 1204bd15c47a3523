/** @file Scene and catalog entry of the best-move extractor. */
#include "scenes/BoxToolScenes.hpp"

#include "engine/GameObject.hpp"
#include "engine/World.hpp"
#include "scenes/ToolCatalog.hpp"
#include "tools/box/GenBestMove_BoxPuzzle.hpp"

namespace quillon::scenes {

void registerBoxTools() {
  ToolSpec spec;
  spec.name = "GenBestMove_BoxPuzzle";
  spec.summary = "logs the best move counts of the Extreme pack as one line (601 to 750)";
  spec.scene = "GenBestMove_BoxPuzzle";
  spec.registerScenes = [] {
    engine::World::RegisterScene("GenBestMove_BoxPuzzle", [](engine::World& world) {
      world.Create("GenBestMove_BoxPuzzle").AddComponent<tools::GenBestMove_BoxPuzzle>();
    });
  };
  spec.snapshot = [](engine::Json& j) {
    auto* tool = engine::World::current().FindComponent<tools::GenBestMove_BoxPuzzle>();
    j["AllBestMove"] = tool ? tool->AllBestMove : std::string();
  };
  ToolCatalog::Add(std::move(spec));
}

}  // namespace quillon::scenes
