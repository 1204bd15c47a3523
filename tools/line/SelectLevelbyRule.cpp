/** @file SelectLevelbyRule.cpp Appends numbered level blocks to "/Levels_6x6_Entrance.txt". */
#include "tools/line/SelectLevelbyRule.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

// Writes level blocks to the end of a text file in the persistent data directory, numbering them
// with a counter that Start sets to 1, so Start must run before the first save.
void SelectLevelbyRule::Start() {
  LevelCount = 1;
  engine::Log::Info("Done!!! Total Levels:" + std::to_string(LevelCount));
}

bool SelectLevelbyRule::SaveLevelData(const std::string& subtitle, const std::string& leveldata,
                                      const std::string& hintdata, const std::string& solutiondata) {
  const auto path = engine::Application::persistentDataPath() / "Levels_6x6_Entrance.txt";
  const std::string error =
      LineFiles::appendLines(path, LineFiles::levelBlock(LevelCount, subtitle, leveldata, hintdata, solutiondata));
  if (!error.empty()) {
    engine::Log::Error(error);
    return false;
  }
  // Reached only after a successful append, so a failed block keeps its number for the next
  // attempt. The same path is added once per block.
  filesWritten.push_back(path.string());
  ++LevelCount;
  return true;
}

}  // namespace quillon::line
