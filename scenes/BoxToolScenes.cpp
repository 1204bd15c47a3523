/** @file Scene and catalog entry of the best-move extractor. */
#include "scenes/BoxToolScenes.hpp"

#include "engine/GameObject.hpp"
#include "engine/World.hpp"
#include "scenes/ToolCatalog.hpp"
#include "tools/box/GenBestMove_BoxPuzzle.hpp"

namespace quillon::scenes {

// Fills one catalog entry whose callbacks do the work later: one registers the scene that creates
// the extractor, the other reads its result.
void registerBoxTools() {
  ToolEntry tool;
  tool.name = "GenBestMove_BoxPuzzle";
  tool.summary = "logs the best move counts of the Extreme pack as one line (601 to 750)";
  tool.scene = "GenBestMove_BoxPuzzle";
  tool.registerScenes = [] {
    engine::World::RegisterScene("GenBestMove_BoxPuzzle", [](engine::World& world) {
      world.Create("GenBestMove_BoxPuzzle").AddComponent<tools::GenBestMove_BoxPuzzle>();
    });
  };
  // Looks the extractor up anew on each call, holding no pointer between calls; when none is
  // found, the entry is an empty string.
  tool.snapshot = [](engine::Json& j) {
    auto* extractor = findInScene<tools::GenBestMove_BoxPuzzle>();
    j["AllBestMove"] = extractor ? extractor->AllBestMove : std::string();
  };
  ToolCatalog::Add(std::move(tool));
}

}  // namespace quillon::scenes
