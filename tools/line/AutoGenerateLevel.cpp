/** @file AutoGenerateLevel.cpp The line-level checker (start-up check of `LinkLevels7x7`) and the 4 x 4 generator
 * routine. */
#include "tools/line/AutoGenerateLevel.hpp"

#include <algorithm>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "tools/line/LineFiles.hpp"

namespace quillon::line {

void AutoGenerateLevel::Start() {
  const auto text = engine::Resources::LoadText("LinkLevels7x7");
  leveldatabyline = LineFiles::splitLines(text.value_or(std::string()));
  for (int n = 1; n <= kLevels; ++n) {
    // A missing heading examines the previous level's text again (nothing, for level 1).
    if (const auto level = LineFiles::readOneLineLevel(leveldatabyline, n)) CurrentLevelData = *level;
    if (!CheckIsGoodLevel(CurrentLevelData)) engine::Log::Info("Level " + std::to_string(n) + " : Bad");
  }
  engine::Log::Info("Done!!");
}

void AutoGenerateLevel::StartGenLevels() {
  if (generating_) return;
  StartRoutine(GenLevels());
}

engine::Routine AutoGenerateLevel::GenLevels() {
  generating_ = true;
  finished_ = false;
  levelnumber_ = 0;
  // The prefix tests work on a 4-wide grid whatever the start-up check left behind.
  check.Dimension = GridEnumerator::kDimension;
  GridEnumerator search;
  search.onPlace = [](int k, int option) {
    engine::Log::Info("Place " + std::to_string(k) + ":" + std::to_string(option));
  };
  search.onAccepted = [this](int number, std::string_view grid) {
    levelnumber_ = number;
    engine::Log::Info("Good:" + std::string(grid));
    return WriteFile(number, std::string(grid));
  };
  while (search.run(optionsPerFrame)) co_await engine::NextFrame();
  generating_ = false;
  finished_ = true;
}

bool AutoGenerateLevel::WriteFile(int levelnumber, const std::string& leveldata) {
  const auto path = engine::Application::persistentDataPath() / "LinkLevels5x5New.txt";
  const std::string error = LineFiles::appendLines(path, LineFiles::generatorEntry(levelnumber, leveldata));
  if (!error.empty()) {
    engine::Log::Error(error);
    return false;
  }
  if (std::find(filesWritten.begin(), filesWritten.end(), path.string()) == filesWritten.end())
    filesWritten.push_back(path.string());
  return true;
}

}  // namespace quillon::line
