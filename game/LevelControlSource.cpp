/** @file Where the level controller's levels come from (the built-in packs or an opened collection), and solution
 * export. */
#include <filesystem>

#include "engine/Application.hpp"
#include "engine/DurableFile.hpp"
#include "engine/Log.hpp"
#include "game/CollectionLevelSource.hpp"
#include "game/LevelControl.hpp"
#include "game/core/Direction.hpp"
#include "settings/Settings.hpp"

namespace quillon {

std::shared_ptr<OwnCollection> LevelControl::openCollection;

bool LevelControl::OpenCollection(const std::string& file, std::string& error) {
  auto own = OwnCollection::open(file, error);
  if (!own) return false;
  for (const std::string& line : own->skippedLines()) engine::Log::Error("Skipped: " + line);
  engine::Log::Info("Opened " + file + ": " + std::to_string(own->count()) + " levels");
  openCollection = std::make_shared<OwnCollection>(std::move(*own));
  return true;
}

void LevelControl::chooseSource() {
  const OwnCollection* open = openCollection.get();
  if (sourceFor_ == open) return;
  // The old source keeps its collection alive until here, so a new collection never takes the
  // old one's address and passes for it.
  if (open)
    source_ = std::make_unique<CollectionLevelSource>(openCollection);
  else
    source_ = std::make_unique<PackLevelSource>(levelBestSteps2, levelStars2, OriginalLevelBestMove2);
  sourceFor_ = open;
}

std::string LevelControl::ExportSolution() {
  const std::string text = rules::historyToSolution(StepsHistory);
  engine::Application::SetClipboardText(text);
  const std::string name = levelSource().levelFileName(currentLevel);
  const auto path = engine::Application::persistentDataPath() / "solutions" / (name + ".txt");
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::string failure = engine::writeFileAtomically(path, text + "\n");
  auto* label = HintText.get();
  if (failure.empty()) {
    engine::Log::Info("Solution of " + name + " (" + std::to_string(text.size()) + " moves) saved to " + path.string());
    if (label) label->text = Settings::getWording(WordingKey::SolutionCopied, static_cast<std::int64_t>(text.size()));
  } else {
    engine::Log::Error("The solution was not saved to " + path.string() + ": " + failure);
    if (label) label->text = Settings::getWording(WordingKey::SolutionNotSaved);
  }
  return text;
}

}  // namespace quillon
